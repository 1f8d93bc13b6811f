#!/bin/sh
# Runs inside the virtual display: start, wait for the window, look, close.
set -u
binary=$1
shot=${2:-}
"$binary" &
pid=$!
window=""
for _ in $(seq 1 100); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Zelvik"/ { print $1; exit }')
    [ -n "$window" ] && break
    sleep 0.1
done
status=0
if [ -z "$window" ]; then
    echo "FAIL: no window with the caption \"Zelvik\" appeared" >&2
    status=1
else
    echo "PASS: window $window with the caption \"Zelvik\""
    if [ -n "$shot" ]; then
        sleep 0.5
        import -window "$window" "$shot" && echo "screenshot: $shot"
    fi
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
