# Sourced by the checks that run the program under a reparenting window
# manager inside the virtual display (see on_display.sh). The caller sets
# work (a folder for logs) before sourcing; fail records a failure, finish
# ends every process started here and exits with the outcome.
status=0
pids=""
fail() {
    echo "FAIL: $*" >&2
    status=1
}
finish() {
    if [ "$status" -ne 0 ]; then
        for log in "$work"/*.log; do
            echo "--- $log:" >&2
            cat "$log" >&2
        done
    fi
    for pid in $pids; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    exit "$status"
}
# Runs the command every 50 ms until it succeeds, for at most $1 seconds.
poll() {
    tries=$(($1 * 20))
    shift
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}
# The window manager with its stock settings, whatever the caller has, and
# its own files kept in the test's folder.
start_openbox() {
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids="$! $pids"
    poll 10 managing || {
        fail "openbox did not start"
        finish
    }
}
managing() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
# Saves what the text area holds as $texts/$1 through the save dialog,
# which the rest of the arguments open (with $window the main window), and
# prints what the file got.
saved_text() {
    file=$texts/$1
    shift
    "$@"
    other_up() { active=$(xdotool getactivewindow) && [ "$active" != "$(($window))" ]; }
    if poll 10 other_up; then
        xdotool type "$(basename "$file")"
        xdotool key Return
        saved() { [ -s "$file" ]; }
        poll 10 saved
    else
        fail "no save dialog came up for $(basename "$file")"
    fi
    cat "$file" 2>/dev/null
}
# A folder for the message texts the program saves ($texts), and the
# program's socket apart from any other run's.
use_own_folders() {
    texts=$work/texts
    mkdir -p "$texts"
    XDG_RUNTIME_DIR=$work/runtime
    export XDG_RUNTIME_DIR
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}
