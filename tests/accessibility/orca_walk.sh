#!/bin/sh
# Orca itself walking the program, driven by keys only: Debian's orca with
# speech-dispatcher's dummy output, on the accessibility bus of a D-Bus
# session of its own, under a virtual display (tests/smoke/on_display.sh).
# What Orca would say at each step is read from its debug log ("SPEECH
# OUTPUT") and printed. Not part of make test: it takes about a minute, and
# its words are for a person to read.
# Usage: tests/smoke/on_display.sh build/zelvik tests/accessibility/orca_walk.sh
# ORCA_WALK_LOG=FILE keeps Orca's whole debug log there.
# Skips (77), saying why, where Orca cannot start. Never "orca --replace":
# that ends every Orca of the user by name.
set -u
program=$1
work=$(dirname "$program")
here=$(dirname "$(realpath "$0")")
launcher=/usr/libexec/at-spi-bus-launcher
for tool in orca dbus-run-session xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$launcher" ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] ||
    { echo "SKIP: speech-dispatcher's dummy output module is not installed"; exit 77; }
# Orca refuses to start beside another Orca of the same user.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: another Orca of this user runs, and Orca starts only alone"
    exit 77
fi

. "$here/../smoke/under_openbox.sh"
start_openbox
# Orca's settings, speech-dispatcher's and their sockets stay in the walk's folder.
HOME=$work/home
XDG_CONFIG_HOME=$HOME/.config
XDG_DATA_HOME=$HOME/.local/share
XDG_RUNTIME_DIR=$work/runtime
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_RUNTIME_DIR
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher" "$HOME/orca"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
CONF

dbus-run-session -- sh -c '
    "$1" --launch-immediately >"$2/bus.log" 2>&1 &
    bus=$!
    /usr/bin/python3 "$3" "$4" "$2"
    result=$?
    kill "$bus" 2>/dev/null
    exit $result
' sh "$launcher" "$work" "$here/orca_walk.py" "$program"
status=$?
[ "$status" -eq 77 ] && exit 77
[ "$status" -eq 0 ] || fail "the walk with Orca failed"
finish
