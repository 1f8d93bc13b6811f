#!/bin/sh
# Runs inside the virtual display (see on_display.sh): the program under a
# reparenting window manager, driven by real pointer and key events. After
# each way of leaving the settings view and the address book view, what the
# user types goes to the text area: "Uloziť sms" saves it to a message file.
# Usage: view_focus.sh PROGRAM
set -u
program=$1
work=$(dirname "$program")
. "$(dirname "$(realpath "$0")")/under_openbox.sh"

start_openbox

use_own_folders

caption() { xprop -id "$window" _NET_WM_NAME | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }
captioned() { [ "$(caption)" = "$1" ]; }
# The window and its controls at their places inside it, as laid out.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
focused() { [ "$(xdotool getactivewindow)" = "$(($1))" ]; }

settings_open() {
    click 60 228 # SpeedButton8
    poll 10 captioned "ZELvik - Nastavenia programu " || fail "$name: the settings did not open"
    click 20 228 # smsCountCheck, which enables "OK"
}
address_book_open() {
    click 376 36 # SpeedButton3
    poll 10 captioned "ZELvik - Adresár" || fail "$name: the address book did not open"
    # The first entry's number, edited in place: the change enables "OK".
    xdotool key Right F2 End
    xdotool type 1
}

# $1 the case's name, $2 the view's opening, then the keys or the place of
# the click that leaves it.
leave_then_type() {
    name=$1
    open=$2
    shift 2
    printf 'Anna\r\n0900\r\n' >"$work/adrbook.txt"
    rm -f "$work/zelvik.ini"
    (cd "$texts" && exec "$program") >>"$work/program.log" 2>&1 &
    program_pid=$!
    managed() {
        window=$(wmctrl -l | awk '$NF == "Zelvik" { print $1; exit }')
        [ -n "$window" ] && focused "$window"
    }
    if ! poll 10 managed; then
        fail "$name: no window \"Zelvik\" came up with the focus"
        kill "$program_pid"
        return
    fi
    $open
    case $1 in
    key) xdotool key "$2" ;;
    *) click "$1" "$2" ;;
    esac
    poll 10 captioned "ZELvik " || fail "$name: the editor view did not come back"
    xdotool type "ahoj"
    got=$(saved_text "$name.txt" click 64 76) # sbsaveas
    [ "$got" = "ahoj" ] || fail "$name: the text typed after leaving went elsewhere: the text area got \"$got\""
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null
}

leave_then_type settings-ok-clicked settings_open 260 236
leave_then_type settings-storno-clicked settings_open 364 236
leave_then_type settings-ok-by-enter settings_open key Return
leave_then_type settings-storno-by-esc settings_open key Escape
leave_then_type book-ok-by-enter-while-editing address_book_open key Return
leave_then_type book-ok-clicked address_book_open 248 236
leave_then_type book-storno-clicked address_book_open 356 236
[ "$status" -eq 0 ] && echo "PASS: typing after leaving a view reached the text area"
finish
