#!/bin/sh
# Runs inside the virtual display (see tests/smoke/on_display.sh): the program
# under a window manager with the accessibility bus of a D-Bus session of its
# own, walked over AT-SPI as a screen reader walks it (screen_reader.py).
# Skips (77), saying why, where the accessibility stack is missing.
# Usage: screen_reader.sh PROGRAM
set -u
program=$1
work=$(dirname "$program")
here=$(dirname "$(realpath "$0")")
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$launcher" ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
/usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
    { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

. "$here/../smoke/under_openbox.sh"
start_openbox
XDG_RUNTIME_DIR=$work/runtime
export XDG_RUNTIME_DIR
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- sh -c '
    "$1" --launch-immediately >"$2/bus.log" 2>&1 &
    bus=$!
    /usr/bin/python3 "$3" "$4"
    result=$?
    kill "$bus" 2>/dev/null
    exit $result
' sh "$launcher" "$work" "$here/screen_reader.py" "$program" || fail "the screen reader's walk failed"
finish
