#!/bin/sh
# Runs a check on a copy of the program and its modules in a folder of its
# own (the program keeps its files beside itself) on a virtual X server of its own. Xvfb picks
# a free display itself, so checks running side by side never race for one.
# Usage: on_display.sh ZELVIK_BINARY CHECK [ARGUMENT...]
# CHECK runs with DISPLAY set and the copy's path as its first argument.
set -eu
binary=$(realpath "$1")
check=$2
shift 2
folder=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
cp "$binary" "$folder/zelvik"
# With the modules it loads when first needed, found beside it as in the
# build tree (the numbering plan, the history of sends).
for module in "$(dirname "$binary")"/libzelvik_*.so; do
    [ -e "$module" ] && cp "$module" "$folder/"
done
mkfifo "$folder/display"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
server=$!
# The server writes its display number once it takes clients.
read -r number <"$folder/display" || number=""
if [ -z "$number" ]; then
    echo "FAIL: the virtual X server did not start" >&2
    cat "$folder/xvfb.log" >&2
    exit 1
fi
# The real program on the real X platform, whatever the caller set.
unset QT_QPA_PLATFORM
status=0
DISPLAY=":$number" "$check" "$folder/zelvik" "$@" || status=$?
exit $status
