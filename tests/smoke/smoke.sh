#!/bin/sh
# Starts the real program under a virtual X server and checks that its window
# comes up with the caption "Zelvik".
# Usage: smoke.sh ZELVIK_BINARY [SCREENSHOT.png]
set -eu
binary=$(realpath "$1")
shot=${2:+$(realpath -m "$2")}
here=$(dirname "$(realpath "$0")")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# A copy in a folder of its own keeps its files there.
cp "$binary" "$folder/zelvik"
# The real program on the real X platform, whatever the caller set.
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1024x768x24" "$here/in_display.sh" "$folder/zelvik" "$shot"
