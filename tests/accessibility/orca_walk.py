#!/usr/bin/python3
"""Starts the program and Orca on this D-Bus session's accessibility bus,
walks the program by keys and prints, for each step, what Orca said (the
"SPEECH OUTPUT" lines of its debug log).
Usage: orca_walk.py PROGRAM WORK  (see orca_walk.sh)."""

import os
import shutil
import subprocess
import sys
import time

here = os.path.dirname(os.path.realpath(__file__))
program, work = sys.argv[1], sys.argv[2]
log_path = os.path.join(work, "orca.log")


def spoken(since):
    """The SPEECH OUTPUT lines of the log from line since on."""
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            lines = log.read().splitlines()
    except FileNotFoundError:
        return [], since
    said = [line.split("SPEECH OUTPUT: ", 1)[1] for line in lines[since:]
            if "SPEECH OUTPUT: " in line]
    return said, len(lines)


def wait_for_speech(seconds, since):
    deadline = time.monotonic() + seconds
    said, end = spoken(since)
    while not said and time.monotonic() < deadline:
        time.sleep(0.2)
        said, end = spoken(since)
    return said, end


def keys(names, since):
    """Presses each key once Orca spoke of the one before (its echo), as
    Orca lags a key behind when keys come faster than it answers; gives
    what it said and where the log ends."""
    said = []
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
        heard, since = wait_for_speech(1.5, since)
        said += heard
    return said, since


def main():
    # A phone stands in for KDE Connect: two phones listed, every send failing,
    # so that the recipients get their ticks.
    stand_in = os.path.join(work, "stand-in")
    os.makedirs(os.path.join(stand_in, "calls"), exist_ok=True)
    shutil.copy(os.path.join(here, "..", "sending", "kdeconnect-cli"), stand_in)
    with open(os.path.join(stand_in, "list-mode"), "w") as mode:
        mode.write("devices")
    with open(os.path.join(stand_in, "send-mode"), "w") as mode:
        mode.write("error")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               PATH=stand_in + os.pathsep + os.environ["PATH"])
    zelvik = subprocess.Popen([program], env=env)
    orca = None
    try:
        time.sleep(3)
        orca = subprocess.Popen(["orca", "-u", os.path.join(os.environ["HOME"], "orca"),
                                 "--debug-file=" + log_path],
                                stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT, env=env)
        said, end = wait_for_speech(20, 0)
        if orca.poll() is not None or not said:
            print("SKIP: Orca did not start speaking (exit %s)" % orca.poll())
            return 77
        print("Orca started: %s" % said)
        window = subprocess.run(["xdotool", "search", "--name", "^Zelvik$"],
                                capture_output=True, text=True).stdout.split()
        if window:
            subprocess.run(["xdotool", "windowactivate", "--sync", window[0]])
        time.sleep(1.5)
        _, end = spoken(end)
        steps = [
            ("type a text into the text area", ["a", "h", "o", "j"]),
            ("F1: the info view", ["F1"]),
            ("Tab in the info view", ["Tab"]),
            ("Esc in the info view", ["Escape"]),
            ("Enter on Ok", ["Return"]),
            ("the menu key on the text area", ["Menu"]),
            ("Down: the next item", ["Down"]),
            ("Esc closes the menu", ["Escape"]),
            ("Ctrl+T", ["ctrl+t"]),
            ("Ctrl+T again", ["ctrl+t"]),
            ("Ctrl+B: the address book", ["ctrl+b"]),
            ("type a name into the grid", ["J", "a", "n"]),
            # Enter would also press "OK", as the dialog key of the view.
            ("Tab keeps the name, to the number", ["Tab"]),
            ("Shift+Tab back to the name", ["shift+Tab"]),
            ("Ctrl+Space marks the row", ["ctrl+space"]),
            ("Ctrl+Space unmarks it", ["ctrl+space"]),
            ("Ctrl+Tab leaves the grid", ["ctrl+Tab"]),
            ("Tab", ["Tab"]),
            ("Esc: Storno", ["Escape"]),
            ("Ctrl+Shift+P: the send dialog", ["ctrl+shift+p"]),
            ("type a number", ["0", "9", "0", "5", "1", "1", "1", "2", "2", "2"]),
            ("Enter adds it", ["Return"]),
            ("Tab", ["Tab"]),
            ("Tab", ["Tab"]),
            ("Tab: the phone", ["Tab"]),
            ("Down: the other phone", ["Down"]),
            ("Orca's Where Am I", ["KP_Enter"]),
            ("Tab", ["Tab"]),
            ("Enter on Poslať: the send fails", ["Return"]),
            ("Shift+Tab back to the recipients", ["shift+Tab", "shift+Tab"]),
            ("Space unticks the recipient", ["space"]),
            ("Space ticks it again", ["space"]),
            ("Esc closes the dialog", ["Escape"]),
            ("Ctrl+,: the settings", ["ctrl+comma"]),
            ("Tab", ["Tab"]),
            ("Tab", ["Tab"]),
            ("Tab", ["Tab"]),
            ("Tab", ["Tab"]),
            ("Tab", ["Tab"]),
            ("Tab", ["Tab"]),
            ("Tab", ["Tab"]),
            ("Esc: Storno", ["Escape"]),
        ]
        for title, names in steps:
            said, end = keys(names, end)
            time.sleep(0.6)
            more, end = spoken(end)
            print("%-40s %s" % (title + ":", " | ".join(said + more) or "(nothing)"))
        return 0
    finally:
        # The whole debug log, for a person to read, where asked.
        if os.environ.get("ORCA_WALK_LOG") and os.path.exists(log_path):
            shutil.copy(log_path, os.environ["ORCA_WALK_LOG"])
        if orca is not None and orca.poll() is None:
            orca.terminate()
            try:
                orca.wait(5)
            except subprocess.TimeoutExpired:
                orca.kill()
        zelvik.terminate()
        try:
            zelvik.wait(5)
        except subprocess.TimeoutExpired:
            zelvik.kill()


sys.exit(main())
