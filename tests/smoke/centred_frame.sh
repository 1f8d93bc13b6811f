#!/bin/sh
# Runs inside the virtual display (see on_display.sh): a reparenting window
# manager, then the program. Its window, frame included, must come up centred
# on the screen within one pixel, and the frame must never move once mapped.
# Usage: centred_frame.sh PROGRAM
set -u
program=$1
work=$(dirname "$program")
. "$(dirname "$(realpath "$0")")/under_openbox.sh"

# x y width height of a window, its border included.
outside() {
    xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { x = $2 }
        /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 }
        /^ *Height/ { h = $2 }
        /Border width/ { b = $2 }
        END { print x - b, y - b, w + 2 * b, h + 2 * b }'
}

start_openbox

# Every window's creation, moves and mapping from now on, in order; a
# property set on the root shows when the listener hears.
xev -root -event substructure -event property >"$work/events" 2>&1 &
pids="$! $pids"
listening() {
    xprop -root -f ZELVIK_PROBE 8s -set ZELVIK_PROBE x
    grep -q "(ZELVIK_PROBE)" "$work/events"
}
poll 10 listening || { fail "xev did not listen"; finish; }

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
managed() {
    window=$(wmctrl -l | awk '$NF == "Zelvik" { print $1; exit }')
    [ -n "$window" ] && xwininfo -id "$window" | grep -q IsViewable
}
poll 10 managed || { fail "no window \"Zelvik\" came up"; pids="$program_pid $pids"; finish; }

# The frame is the window's ancestor just below the root.
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
frame=$window
while parent=$(xwininfo -tree -id "$frame" | awk '/Parent window id:/ { print $4 }') &&
    [ -n "$parent" ] && [ "$parent" != "$root" ]; do
    frame=$parent
done
read -r fx fy fw fh <<EOF
$(outside "$frame")
EOF
read -r _ _ cw ch <<EOF
$(outside "$window")
EOF
read -r _ _ sw sh <<EOF
$(outside "$root")
EOF
echo "screen ${sw}x$sh, window ${cw}x$ch, frame ${fw}x$fh at ($fx,$fy)"
if [ "$fw" -le "$cw" ] || [ "$fh" -le "$ch" ]; then
    fail "the window has no frame"
fi
# Twice the distance from the centred place, so that half pixels count.
dx=$((2 * fx - (sw - fw)))
dy=$((2 * fy - (sh - fh)))
if [ "${dx#-}" -gt 2 ] || [ "${dy#-}" -gt 2 ]; then
    fail "frame at ($fx,$fy), centred is ($(((sw - fw) / 2)),$(((sh - fh) / 2)))"
fi

# Closing it as a user would: the program has then handled every event that
# came before, so a late move of the window would have happened by now.
wmctrl -i -c "$window"
ended() { ! kill -0 "$program_pid"; }
poll 10 ended || { fail "the program did not close"; pids="$program_pid $pids"; finish; }
# Its exit status is not this test's matter (under the sanitizers it tells
# of the system libraries' leaks).
wait "$program_pid"
unmapped() { grep -A1 "^UnmapNotify" "$work/events" | grep -q "window $frame,"; }
poll 10 unmapped || fail "the frame's unmapping was not heard"

moves=$(awk -v frame="$frame" '
    BEGIN { RS = "" }
    {
        record = $0
        gsub(/\n/, " ", record)
        if (!match(record, /(event|parent) 0x[0-9a-f]+, window 0x[0-9a-f]+/))
            next
        about = substr(record, RSTART, RLENGTH)
        sub(/.* /, "", about)
        if (about != frame)
            next
        if ($1 == "MapNotify") {
            mapped = 1
            mx = x
            my = y
        } else if ($1 == "UnmapNotify" && mapped) {
            exit
        } else if (($1 == "CreateNotify" || $1 == "ConfigureNotify") &&
                   match(record, /\(-?[0-9]+,-?[0-9]+\)/)) {
            split(substr(record, RSTART + 1, RLENGTH - 2), at, ",")
            x = at[1]
            y = at[2]
            if (mapped && (x != mx || y != my))
                moved = moved " (" x "," y ")"
        }
    }
    END {
        if (!mapped)
            print "the frame was never mapped"
        else if (moved != "")
            print "the frame was mapped at (" mx "," my ") and moved to" moved
    }' "$work/events")
[ -z "$moves" ] || fail "$moves"
[ "$status" -eq 0 ] && echo "PASS: the frame came up centred and stayed"
finish
