#!/bin/sh
# Runs inside the virtual display (see on_display.sh): the real program in
# each kind of session, with Qt telling which platforms it was asked for, and
# a stand-in kdeconnect-cli first on PATH recording the environment the
# program hands to what it starts (the send dialog lists the phones as it
# opens).
# Usage: platform_choice.sh PROGRAM
set -u
program=$1
work=$(dirname "$program")
. "$(dirname "$(realpath "$0")")/under_openbox.sh"

start_openbox

stand_in=$work/stand-in
mkdir -p "$stand_in"
cat >"$stand_in/kdeconnect-cli" <<'STAND_IN'
#!/bin/sh
env >"$(dirname "$0")/environment.new"
mv "$(dirname "$0")/environment.new" "$(dirname "$0")/environment"
printf 'abc123 Pixel 7\n'
STAND_IN
chmod +x "$stand_in/kdeconnect-cli"
XDG_RUNTIME_DIR=$work/runtime
export XDG_RUNTIME_DIR
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# Qt's own choice must not depend on the session this test runs in.
unset XDG_SESSION_TYPE WAYLAND_DISPLAY QT_QPA_PLATFORM

seen() { sed -n "s/^$1=//p" "$stand_in/environment"; }

# $1 the case's name, $2 the platforms Qt must be asked for, $3 the
# QT_QPA_PLATFORM a started program must see ("-" for none), $4 the
# WAYLAND_DISPLAY it must see; then the variables and arguments of the run.
run_case() {
    name=$1
    asked=$2
    platform=$3
    wayland=$4
    shift 4
    rm -f "$stand_in/environment"
    env PATH="$stand_in:$PATH" QT_LOGGING_RULES="qt.qpa.plugin=true" "$@" >"$work/$name.log" 2>&1 &
    program_pid=$!
    managed() {
        window=$(wmctrl -l | awk '$NF == "Zelvik" { print $1; exit }')
        [ -n "$window" ] && [ "$(xdotool getactivewindow)" = "$((window))" ]
    }
    if ! poll 10 managed; then
        fail "$name: no window \"Zelvik\" came up with the focus on X11"
        kill "$program_pid"
        wait "$program_pid" 2>/dev/null
        return
    fi
    grep -q "init_platform called with pluginNamesWithArguments \"$asked\"" "$work/$name.log" ||
        fail "$name: Qt was not asked for \"$asked\": $(grep init_platform "$work/$name.log")"
    xdotool key ctrl+shift+p
    listed() { [ -s "$stand_in/environment" ]; }
    if poll 10 listed; then
        if [ "$platform" = - ]; then
            grep -q "^QT_QPA_PLATFORM=" "$stand_in/environment" &&
                fail "$name: a started program got QT_QPA_PLATFORM=$(seen QT_QPA_PLATFORM)"
        else
            [ "$(seen QT_QPA_PLATFORM)" = "$platform" ] ||
                fail "$name: a started program got QT_QPA_PLATFORM=\"$(seen QT_QPA_PLATFORM)\""
        fi
        [ "$(seen WAYLAND_DISPLAY)" = "$wayland" ] ||
            fail "$name: a started program got WAYLAND_DISPLAY=\"$(seen WAYLAND_DISPLAY)\""
        [ "$(seen DISPLAY)" = "$DISPLAY" ] ||
            fail "$name: a started program got DISPLAY=\"$(seen DISPLAY)\""
    else
        fail "$name: the send dialog started no kdeconnect-cli"
    fi
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null
}

# No Wayland compositor listens at wayland-test: the program must not need one.
run_case wayland-with-x11 "xcb;wayland" - wayland-test \
    WAYLAND_DISPLAY=wayland-test "$program"
run_case users-variable "xcb" xcb wayland-test \
    WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=xcb "$program"
run_case users-argument "xcb" - wayland-test \
    WAYLAND_DISPLAY=wayland-test "$program" -platform xcb
run_case x11-alone "xcb" - "" "$program"
[ "$status" -eq 0 ] && echo "PASS: each session's platform asked for, and started programs see the session as it was"
finish
