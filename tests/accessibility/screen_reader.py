#!/usr/bin/python3
"""Walks the running program's accessibility tree over AT-SPI as a screen
reader does, and follows the focus as Tab moves it in each view.
Usage: screen_reader.py PROGRAM  (inside a D-Bus session with the
accessibility bus up and a window manager on DISPLAY)."""

import os
import socket
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

failures = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    failures.append(message)


def pump(seconds, until=lambda: False):
    """Runs the event loop until the condition holds or the time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


def descendants(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from descendants(child)


def find(root, role, name):
    for node in descendants(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press"):
            action.doAction(i)
            return
    fail("no Press action on " + node.name)


focus_names = []
focused_cells = []
notices = []
selected_cells = []


focus_roles = []
# Focus, caret and selection events of text fields, in the order heard.
text_events = []


def on_text_event(event):
    if event.source.getRoleName() in ("text", "spin button"):
        text_events.append((event.type.major or str(event.type), event.source.name))


def on_focus(event):
    if event.detail1 and event.source.getRoleName() in ("text", "spin button"):
        text_events.append(("focus", event.source.name))
    if event.detail1:
        focus_roles.append(event.source.getRoleName())
        focus_names.append(event.source.name)
        if event.source.getRoleName() == "table cell":
            focused_cells.append(event.source.name)


def on_selected(event):
    if event.source.getRoleName() == "table cell":
        selected_cells.append((event.source.name, event.detail1))


def press_key(name, seconds=0.5):
    subprocess.run(["xdotool", "key", name], check=True)
    pump(seconds)


notice_names = []


def on_name(event):
    if event.source.getRoleName() == "notification":
        notice_names.append(event.source.name)


# The item names of each popup menu that came into sight, as read then.
shown_menus = []


# The notifications that came into sight, as objects.
notice_sources = []


def on_showing(event):
    if event.detail1 and event.source.getRoleName() == "notification":
        notices.append(event.source.name)
        notice_sources.append(event.source)
    if event.detail1 and event.source.getRoleName() == "popup menu":
        shown_menus.append([item.name for item in event.source])


def tab_through(window, view, expected, tabs):
    """Tab in the view the user sees: each focus change reaches us."""
    del focus_names[:]
    for _ in range(tabs):
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        pump(0.3)
    missing = [name for name in expected if name not in focus_names]
    if missing:
        fail("%s: no focus event for %s (heard %s)" % (view, missing, focus_names))


def check_hidden_view(view):
    """A view the user does not see has nothing focused or showing, and its
    grid gave no focus event."""
    for node in descendants(view):
        states = node.getState()
        for state, word in ((pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_SHOWING, "showing")):
            if states.contains(state):
                fail("hidden view %s: %s %r is %s" % (view.name, node.getRoleName(), node.name, word))
    if focused_cells:
        fail("hidden view %s: focus events for cells %s" % (view.name, focused_cells))


window_activations = []


def on_window_activate(event):
    window_activations.append(event.source.name)


def walk_the_send_dialog(app, window):
    """The send dialog lists the phones as it opens: its title is heard once,
    however its state changes while it lists, and each status once, as a
    notification, never an empty one. Its notifications live outside it, in
    the window under it: Orca reads one within a dialog after the dialog's
    title, each time."""
    find(window, "text", "Text SMS").queryComponent().grabFocus()
    pump(0.5)
    del notices[:]
    del notice_sources[:]
    del window_activations[:]
    press_key("ctrl+shift+p")

    def dialog():
        for child in app:
            if child is not None and child.getRoleName() == "dialog":
                return child
        return None

    if not pump(5, lambda: dialog() is not None):
        fail("send dialog: Ctrl+Shift+P opened none")
        return
    send = find(dialog(), "push button", "Poslať")
    if send is None or not pump(10, lambda: send.getState().contains(pyatspi.STATE_SENSITIVE)):
        fail("send dialog: Poslať never enabled")
    pump(1)
    labels = [node.name for node in descendants(dialog()) if node.getRoleName() == "label"]
    status = next((name for name in notices if name in labels), None)
    # The search for phones and its outcome, each heard once (their names are
    # read as they are now, so both may read as the outcome).
    if status is None or len(notices) > 2:
        fail("send dialog: its status, heard as notifications %s (its labels %s)"
             % (notices, labels))
    if "" in notices:
        fail("send dialog: an empty notification heard (%s)" % notices)
    within = [source.name for source in notice_sources
              if dialog() in list(ancestors(source))]
    if within:
        fail("send dialog: notifications within the dialog %s" % within)
    if window_activations.count(dialog().name) != 1:
        fail("send dialog: its window heard active %s" % window_activations)
    press_key("Escape", 1)


def ancestors(node):
    parent = node.parent
    while parent is not None and parent.getRoleName() != "application":
        yield parent
        parent = parent.parent


def check_focused_alone(window, name):
    """Only the focus holder reports the focus: not the viewport of a text
    area, which passes its focus on to it."""
    focused = [(node.getRoleName(), node.name) for node in descendants(window)
               if node.getState().contains(pyatspi.STATE_FOCUSED)]
    if [focused_name for _, focused_name in focused] != [name]:
        fail("%s has the focus, and these report it: %s" % (name, focused))


def walk_into_the_number_field(window):
    """Tab into a field that holds a text: its focus comes before its caret
    and selection, and its text reads whole, the word at its end too."""
    field = find(window, "text", "Tel.číslo")
    field.queryEditableText().setTextContents("0905 111 222")
    find(window, "text", "Text SMS").queryComponent().grabFocus()
    pump(0.5)
    press_key("shift+Tab")  # "Spusť" lies between
    del text_events[:]
    press_key("shift+Tab")
    heard = [kind for kind, name in text_events if name == "Tel.číslo"]
    if not heard or heard[0] != "focus":
        fail("the number field: %s heard before its focus" % heard)
    text = field.queryText()
    count = text.characterCount
    line = text.getTextAtOffset(count, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
    word = text.getTextAtOffset(count, pyatspi.TEXT_BOUNDARY_WORD_START)[0]
    if (line, word) != ("0905 111 222", "222"):
        fail("the number field reads %r, its last word %r" % (line, word))
    field.queryEditableText().setTextContents("")


def switch_views(window, button, view, until):
    """A switch of views moves the focus once, straight to where it stays:
    no control of the view left, or of one passed through, is heard focused.
    A table's own cells come with it."""
    del focus_names[:]
    del focus_roles[:]
    press(find(window, "push button", button))
    pump(3, until)
    pump(0.5)
    heard = [(role, name) for role, name in zip(focus_roles, focus_names) if role != "table cell"]
    if len(set(heard)) != 1:
        fail("%s: the switch was heard focusing %s" % (view, heard))


def walk_the_grid(window):
    """The grid takes the focus when its view opens (by its button); the current cell, then
    each cell that Tab moves to, is announced by its text."""
    del focused_cells[:]
    switch_views(window, "Adresár", "address book", lambda: focused_cells)
    if not focused_cells:
        fail("address book: no focus event for its current cell")
    subprocess.run(["xdotool", "type", "Jan"], check=True)
    pump(0.5)
    del focused_cells[:]
    for key in ("Tab", "shift+Tab"):
        subprocess.run(["xdotool", "key", key], check=True)
        pump(0.5)
    if focused_cells[-1:] != ["Jan"]:
        fail("address book: Tab and Shift+Tab announced the cells %s, not the typed one last"
             % focused_cells)
    grid = next((n for n in descendants(window) if n.getRoleName() == "table"), None)
    if grid is None:
        fail("address book: no table")
        return
    table = grid.queryTable()
    if (table.nRows, table.nColumns) != (1, 2):
        fail("address book: a table of %d rows, %d columns" % (table.nRows, table.nColumns))
    cell = table.getAccessibleAt(0, 0)
    if cell.name != "Jan" or not cell.getState().contains(pyatspi.STATE_FOCUSED):
        fail("address book: the first cell is %r, focused %s"
             % (cell.name, cell.getState().contains(pyatspi.STATE_FOCUSED)))
    if cell.getState().contains(pyatspi.STATE_SELECTED):
        fail("address book: the current cell alone reports itself selected")
    # Ctrl+Space marks the row and unmarks it: the focused cell says so.
    for marked in (1, 0):
        del selected_cells[:]
        press_key("ctrl+space")
        if ("Jan", marked) not in selected_cells:
            fail("address book: Ctrl+Space, the focused cell's selection went unheard (%s)"
                 % selected_cells)
    if table.nSelectedRows != 0:
        fail("address book: %d rows selected after the mark was taken off" % table.nSelectedRows)
    # Ctrl+Tab leaves the grid for "OK", which the typed cell enabled.
    del focus_names[:]
    press_key("ctrl+Tab")
    if focus_names[-1:] != ["OK"]:
        fail("address book: Ctrl+Tab moved the focus to %s, not to OK" % focus_names)
    press(find(window, "push button", "Storno"))


def walk_the_info_view(window):
    """F1 puts the focus on the info view's text, Tab on its "Ok", whose Enter
    takes the message back."""
    del focus_names[:]
    press_key("F1", 1)
    if not pump(3, lambda: "O programe" in focus_names):
        fail("info view: F1 gave no focus event for its text (heard %s)" % focus_names)
    check_focused_alone(window, "O programe")
    press_key("Tab")
    if focus_names[-1:] != ["Ok"]:
        fail("info view: Tab reached %s, not Ok" % focus_names)
    del focus_names[:]
    press_key("Return", 1)
    if not pump(3, lambda: "Text SMS" in focus_names):
        fail("info view: after Ok the text area got no focus event (heard %s)" % focus_names)
    check_focused_alone(window, "Text SMS")


def walk_the_menu(window):
    """The menu key on the text area opens a popup menu with its items, on
    the first of them, and Esc takes the focus back to the text."""
    memo = find(window, "text", "Text SMS")
    memo.queryComponent().grabFocus()
    pump(0.5)
    del focus_roles[:]
    del focus_names[:]
    del shown_menus[:]
    press_key("Menu")
    if not pump(3, lambda: shown_menus and "menu item" in focus_roles):
        fail("text area: the menu key, heard %s shown and focus on %s"
             % (shown_menus, list(zip(focus_roles, focus_names))))
    elif "Poslať cez telefón…" not in shown_menus[-1]:
        fail("text area: the menu's items are %s" % shown_menus[-1])
    elif focus_names[focus_roles.index("menu item")] not in shown_menus[-1]:
        fail("text area: the menu's focus on %s, none of its items" % focus_names)
    del focus_names[:]
    press_key("Escape")
    if not pump(3, lambda: "Text SMS" in focus_names):
        fail("text area: after Esc closed its menu, focus heard on %s" % focus_names)


def main():
    program = sys.argv[1]
    # The program says when every control exists, as a service does.
    notify_path = os.path.join(tempfile.mkdtemp(), "notify")
    ready = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    ready.bind(notify_path)
    ready.setblocking(False)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               NOTIFY_SOCKET=notify_path)
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    pyatspi.Registry.registerEventListener(on_window_activate, "window:activate")
    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    pyatspi.Registry.registerEventListener(on_selected, "object:state-changed:selected")
    pyatspi.Registry.registerEventListener(on_text_event, "object:text-caret-moved",
                                           "object:text-selection-changed")
    process = subprocess.Popen([program], env=env)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        app = None

        def started():
            nonlocal app
            for candidate in desktop:
                if candidate is not None and candidate.get_process_id() == process.pid:
                    if candidate.childCount > 0:
                        app = candidate
                        return True
            return False

        def reported_ready():
            try:
                return ready.recv(64) == b"READY=1"
            except BlockingIOError:
                return False

        if not pump(15, started):
            fail("the program did not appear on the accessibility bus")
            return
        if not pump(15, reported_ready):
            fail("the program never reported that it has started")
        window = app.getChildAtIndex(0)
        if window.getRoleName() != "frame" or window.name != "Zelvik":
            fail("window: %s %r" % (window.getRoleName(), window.name))
        if not pump(5, lambda: window.getState().contains(pyatspi.STATE_ACTIVE)):
            fail("the window never reported itself active")
        for name in ("Editor SMS", "Adresár", "Nastavenia", "Info"):
            if not find(window, "panel", name):
                fail("no panel named %s" % name)
        address_book = find(window, "panel", "Adresár")
        if address_book is not None:
            check_hidden_view(address_book)
        status_bar = next((n for n in descendants(window) if n.getRoleName() == "status bar"), None)
        if status_bar is None or not status_bar.name.startswith("Vložene :"):
            fail("no status bar with the counters")
        for role, name in (("text", "Tel.číslo"), ("spin button", "Maximálny počet znakov"),
                           ("push button", "Koniec"), ("push button", "Nastavenia programu")):
            if not find(window, role, name):
                fail("no %s named %s" % (role, name))

        tab_through(window, "editor", ["Tel.číslo", "Text SMS", "Maximálny počet znakov"], 6)

        walk_into_the_number_field(window)
        walk_the_info_view(window)
        walk_the_menu(window)

        # Its key says the new state.
        del notices[:]
        press_key("ctrl+t", 1)
        if not pump(3, lambda: any(n.startswith("Vždy navrchu: ") for n in notices)):
            fail("Ctrl+T: the new state of stay-on-top was not heard (heard %s)" % notices)
        press_key("ctrl+t", 1)
        pump(5, lambda: window.getState().contains(pyatspi.STATE_ACTIVE))

        # Stay-on-top off and on again re-creates the window twice.
        top = find(window, "push button", "Vždy navrchu")
        for turn in ("off", "on"):
            press(top)
            if not pump(5, lambda: window.getState().contains(pyatspi.STATE_ACTIVE)):
                fail("with stay-on-top %s the window is not active again" % turn)
        tab_through(window, "editor after stay-on-top", ["Text SMS"], 6)

        switch_views(window, "Nastavenia programu", "settings",
                     lambda: window.name.startswith("ZELvik - Nastavenia"))
        tab_through(window, "settings", ["Storno"], 8)
        check = find(window, "check box", "Počítať SMS (GSM / Unicode)")
        check.queryAction().doAction(0)
        press(find(window, "push button", "OK"))
        pump(1, lambda: not window.name.startswith("ZELvik - Nastavenia"))

        walk_the_grid(window)

        del notices[:]
        del notice_names[:]
        memo = find(window, "text", "Text SMS")
        memo.queryComponent().grabFocus()
        pump(0.5)
        subprocess.run(["xdotool", "type", "ahoj"], check=True)
        if not pump(3, lambda: any(n.startswith("SMS: 1") for n in notices)):
            fail("the SMS line was not announced (heard %s)" % notices)
        elif len(notices) != 1:
            fail("the SMS line was announced at every key: %s" % notices)
        # Its text changes once a key; nothing tells of a change twice.
        pump(1)
        if len(notice_names) != 4:
            fail("the SMS line's name changed %d times for 4 keys: %s"
                 % (len(notice_names), notice_names))

        walk_the_send_dialog(app, window)
    finally:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()


main()
sys.exit(1 if failures else 0)
