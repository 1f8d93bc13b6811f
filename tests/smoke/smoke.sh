#!/bin/sh
# Starts the real program under a virtual X server and checks that its window
# comes up with the caption "Zelvik".
# Usage: smoke.sh ZELVIK_BINARY [SCREENSHOT.png]
set -eu
here=$(dirname "$(realpath "$0")")
exec "$here/on_display.sh" "$1" "$here/in_display.sh" "${2:+$(realpath -m "$2")}"
