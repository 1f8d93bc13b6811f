#!/bin/sh
# Runs inside the virtual display (see on_display.sh): the program under a
# reparenting window manager, driven by real keys, sends one text to four
# recipients through a stand-in for KDE Connect. The window manager's close
# during the second hand-over stops the round once that hand-over has ended;
# only then does the question come, naming who got it and who did not. After
# "Yes", what the user types goes to the text area again.
# Usage: send_close.sh PROGRAM
set -u
program=$1
work=$(dirname "$program")
here=$(dirname "$(realpath "$0")")
. "$here/under_openbox.sh"

start_openbox

use_own_folders

# The stand-in, first on PATH: the second number's hand-over waits for a
# file "release" beside it.
stand_in=$work/bin
mkdir -p "$stand_in/calls"
cp "$here/../sending/kdeconnect-cli" "$stand_in/"
printf devices >"$stand_in/list-mode"
printf ok >"$stand_in/send-mode"
printf wait >"$stand_in/send-mode-+421902222222"
PATH=$stand_in:$PATH
export PATH

window_titled() { wmctrl -l | awk -v title="$1" '{ t = $4; for (i = 5; i <= NF; i++) t = t " " $i } t == title { print $1; exit }'; }
active_is() { [ "$(xdotool getactivewindow)" = "$(($1))" ]; }
titled_up() { [ -n "$(window_titled "$1")" ]; }
# The arguments of each hand-over, one line each.
handed_over() { for call in "$stand_in"/calls/*; do [ -e "$call/4" ] && cat "$call/3" && echo; done; }
hung() { [ -e "$stand_in/hung-pid" ]; }

(cd "$texts" && exec "$program") >"$work/program.log" 2>&1 &
pids="$! $pids"
main_up() {
    window=$(window_titled Zelvik)
    [ -n "$window" ] && active_is "$window"
}
poll 10 main_up || {
    fail "no window \"Zelvik\" came up with the focus"
    finish
}
xdotool type "ahoj"
xdotool key ctrl+shift+p
poll 10 titled_up "Poslať cez telefón" || {
    fail "the send dialog did not open"
    finish
}
dialog=$(window_titled "Poslať cez telefón")
poll 10 active_is "$dialog" || fail "the send dialog did not take the focus"
# The focus is in the number field: each number, then Enter, goes into the list.
for number in 0901111111 0902222222 0903333333 0904444444; do
    xdotool type "$number"
    xdotool key Return
done
# Tab past "Pridať" to the list, where Enter means "Poslať"; four SMS ask first.
xdotool key Tab Tab Return
poll 10 titled_up Confirm || fail "no question about the cost of four SMS"
xdotool key alt+y
poll 10 hung || fail "the second hand-over did not start"

# The window manager's close button, during the second hand-over.
# Had the question come at once, the round would go on under it, and the
# third and fourth numbers would be handed over too.
wmctrl -c "Poslať cez telefón"
touch "$stand_in/release"
poll 10 titled_up Confirm || fail "no question once the round had stopped"
xdotool key alt+y
gone() { ! titled_up "Poslať cez telefón"; }
poll 10 gone || fail "the dialog stayed after \"Yes\""
sent=$(handed_over | sort | tr '\n' ' ')
[ "$sent" = "+421901111111 +421902222222 " ] || fail "handed over after the close: $sent"

# Back in the text area: typing goes on where it was, and "Uloziť sms" saves it.
poll 10 active_is "$window" || fail "the main window did not get the focus back"
xdotool type " ok"
got=$(saved_text after.txt xdotool key ctrl+s)
[ "$got" = "ahoj ok" ] || fail "the text typed after the close went elsewhere: the text area got \"$got\""
[ "$status" -eq 0 ] && echo "PASS: the close stopped the round first, asked, and gave the focus back"
finish
