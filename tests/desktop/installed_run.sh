#!/bin/sh
# The installed program, run under a virtual X server by a user who cannot
# write to the program's folder (as root: the user nobody), keeps its files
# in that user's own configuration folder, closes with no box, and reads the
# files back at the next start; a second start brings the running window up
# and ends; a portable copy in a folder of its own runs beside it and keeps
# its files there; a read-only copy hands its files over to the user's folder.
# Usage: installed_run.sh BUILD_FOLDER
set -eu

build=$(realpath "$1")
work=$(mktemp -d)
xvfb=""
trap '[ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$work"' EXIT
# The user below must pass through the work folder.
chmod 755 "$work"
DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null

# A virtual X server on a display number it finds free itself, so that tests
# running at once never share one. The user below cannot read root's X
# authority file, so the server lets anyone in (-ac); it listens on a local
# socket only. It must not reset when its last client goes: a program started
# during the reset could not connect.
Xvfb -displayfd 3 -ac -noreset -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || {
    cat "$work/xvfb.log" >&2
    echo "FAIL: the virtual X server did not start" >&2
    exit 1
}
DISPLAY=:$(cat "$work/display")
export DISPLAY
unset QT_QPA_PLATFORM

program=$work/root/usr/bin/zelvik
home=$work/home
runtime=$work/runtime
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
# For the sanitizer build: with no session bus, as here, libdbus keeps a
# buffer that it never frees; that is not the program's leak.
echo "leak:libdbus-1.so" >"$work/leaks.supp"

# Who runs the program: as root the user nobody; otherwise this user, with
# the installed tree made read-only.
run_as=""
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null 2>&1; then
        echo "SKIP: setpriv (util-linux) is missing, so root cannot run the program as another user"
        exit 77
    fi
    user=nobody
    group=$(id -gn nobody 2>/dev/null) || {
        echo "SKIP: there is no user nobody to run the program as"
        exit 77
    }
    run_as="setpriv --reuid=$user --regid=$group --clear-groups"
    chown -R "$user:$group" "$home" "$runtime"
    if ! $run_as true 2>/dev/null; then
        echo "SKIP: root may not drop to the user nobody here"
        exit 77
    fi
else
    chmod -R a-w "$work/root"
fi
if $run_as touch "$work/root/usr/bin/probe" 2>/dev/null; then
    echo "FAIL: the user can write to the program's folder" >&2
    exit 1
fi

fail() {
    echo "FAIL: $*" >&2
    xwininfo -root -tree | grep -i zelvik >&2 || true
    exit 1
}

# The program as the user, with a home, configuration and runtime folder of
# the user's own; $1 is the configuration folder. The environment is made
# afresh: QT_QPA_PLATFORM and the like stay out.
user_env() {
    config=$1
    shift
    $run_as env -i DISPLAY="$DISPLAY" HOME="$home" XDG_CONFIG_HOME="$config" \
        XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        LSAN_OPTIONS="suppressions=$work/leaks.supp:print_suppressions=0" "$@"
}

# Waits for a condition, a tenth of a second at a time, for ten seconds.
wait_for() {
    for _ in $(seq 1 100); do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The shown main window of the program with the given process id, whose
# caption matches the given pattern (case does not count: "Zelvik" and
# "ZELvik" captions both match ^zelvik).
window_of() {
    xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1
}
shown() { [ -n "$(window_of "$1" "$2")" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }

# The main window's controls, at the middle of each (left, top in the window).
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
address_book() { click "$1" 376 36; }   # "Adresár"
on_top() { click "$1" 64 100; }         # "Vždy navrchu"
exit_button() { click "$1" 28 228; }    # the exit button
add_entry() { click "$1" 81 27; }       # "Pridaj", in the address book view

# Starts the program in the background; setpriv and env each become the
# program, so $pid is the program's own.
start() {
    $run_as env -i DISPLAY="$DISPLAY" HOME="$home" XDG_CONFIG_HOME="$1" \
        XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        LSAN_OPTIONS="suppressions=$work/leaks.supp:print_suppressions=0" "$2" &
    pid=$!
    wait_for shown "$pid" '^Zelvik$' || fail "no window with the caption \"Zelvik\" for $*"
    window=$(window_of "$pid" '^Zelvik$')
}

# Closes through the exit button; a box at close would keep the program
# running.
close_window() {
    exit_button "$2"
    if ! wait_for ended "$1"; then
        kill "$1"
        fail "the program did not end after its exit button: a box is open?"
    fi
    wait "$1" || fail "the program ended with status $?"
}

# Types one entry into the current row of the address book view and presses
# Enter, which is the view's OK: the address book is saved.
type_entry() {
    wait_for shown "$1" '^ZELvik - Adres' || fail "the address book view did not open"
    xdotool type --delay 20 "$2"
    xdotool key Tab
    xdotool type --delay 20 "$3"
    xdotool key Return
    wait_for shown "$1" '^ZELvik $' || fail "the address book view did not close with OK"
}

config=$home/config
files=$config/zelvik

# First run: one entry, stay on top, close.
start "$config" "$program"
first_window=$window
address_book "$window"
type_entry "$pid" "Anna" "0905 111 222"
on_top "$window"
# Switching the stay-on-top style makes a new window in the same place.
rebuilt() { [ "$(window_of "$pid" '^zelvik')" != "$first_window" ] && shown "$pid" '^zelvik'; }
wait_for rebuilt || fail "the window did not come back after stay-on-top"
window=$(window_of "$pid" '^zelvik')
close_window "$pid" "$window"
[ -z "$(ls -A "$work/root/usr/bin" | grep -vx zelvik)" ] || fail "files appeared beside the program"
printf 'Anna\r\n0905 111 222\r\n' | cmp -s - "$files/adrbook.txt" ||
    fail "the address book was not saved in $files"
grep -q '^top=true' "$files/zelvik.ini" || fail "the settings were not saved in $files"
echo "PASS: the installed program saved its settings and address book in the user's folder"

# Second run: the settings come back.
start "$config" "$program"
installed=$pid
installed_window=$window
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE ||
    fail "the window is not on top: the settings were not read back"

# A portable copy in a folder of the user's own runs beside it, on top.
portable=$work/portable
mkdir "$portable"
cp "$program" "$portable/zelvik"
[ "$(id -u)" -eq 0 ] && chown -R "$user:$group" "$portable"
start "$config" "$portable/zelvik"
portable_pid=$pid
portable_window=$window
# Raised over the installed program's window; the focus is left alone, as
# the X server refuses a focus change dated before the last one, and the
# program's request carries the time of the last event it saw.
xdotool windowraise "$portable_window"

# Starting the installed program again brings its window up and ends.
user_env "$config" "$program" || fail "the second start ended with status $?"
# xwininfo lists the windows in stacking order, the topmost first.
on_top_of_portable() {
    xwininfo -root -children | awk -v a="$installed_window" -v b="$portable_window" '
        $1 == a { ia = NR } $1 == b { ib = NR } END { exit !(ia < ib) }'
}
has_focus() { [ "$(printf '0x%x' "$(xdotool getwindowfocus)")" = "$installed_window" ]; }
installed_window=$(printf '0x%x' "$installed_window")
portable_window=$(printf '0x%x' "$portable_window")
wait_for on_top_of_portable || fail "the second start did not raise the running window"
wait_for has_focus || fail "the second start did not give the running window the focus"
ended "$installed" && fail "the running program ended"
echo "PASS: a second start brought the running window up and ended"

xdotool windowraise "$portable_window"
close_window "$portable_pid" "$portable_window"
[ -f "$portable/zelvik.ini" ] || fail "the portable copy did not keep its settings beside itself"
echo "PASS: a portable copy ran beside it and kept its files beside itself"

# The entry of the first run is still there: the one added now follows it.
address_book "$installed_window"
wait_for shown "$installed" '^ZELvik - Adres' || fail "the address book view did not open"
add_entry "$installed_window"
type_entry "$installed" "Boris" "0911 333 444"
close_window "$installed" "$installed_window"
printf 'Anna\r\n0905 111 222\r\nBoris\r\n0911 333 444\r\n' | cmp -s - "$files/adrbook.txt" ||
    fail "the address book was not read back at the next start"
grep -q '^top=true' "$files/zelvik.ini" || fail "the settings were not read back at the next start"
echo "PASS: the next start read the settings and the address book back"

# A copy in a folder the user cannot write, holding read-only files: they
# are copied to the user's folder, read there and saved there.
readonly_copy=$work/readonly
mkdir "$readonly_copy"
cp "$program" "$readonly_copy/zelvik"
printf 'Cyril\r\n0915 555 666\r\n' >"$readonly_copy/adrbook.txt"
printf '[formsetup]\r\nmaxchar=160\r\n' >"$readonly_copy/zelvik.ini"
chmod 444 "$readonly_copy/adrbook.txt" "$readonly_copy/zelvik.ini"
[ "$(id -u)" -eq 0 ] || chmod a-w "$readonly_copy"
fresh=$home/fresh
start "$fresh" "$readonly_copy/zelvik"
close_window "$pid" "$window"
printf 'Cyril\r\n0915 555 666\r\n' | cmp -s - "$fresh/zelvik/adrbook.txt" ||
    fail "the read-only copy's address book was not copied to the user's folder"
grep -q '^maxchar=160' "$fresh/zelvik/zelvik.ini" && grep -q '^countwww=' "$fresh/zelvik/zelvik.ini" ||
    fail "the read-only copy's settings were not copied, read and saved in the user's folder"
printf '[formsetup]\r\nmaxchar=160\r\n' | cmp -s - "$readonly_copy/zelvik.ini" ||
    fail "the read-only copy's own settings changed"
echo "PASS: a read-only copy handed its files over to the user's folder"
