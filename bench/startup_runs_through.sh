#!/bin/sh
# The start-up bench over its stand-in program (an input-only window mapped
# before the real one, a window gone at once): one round runs to its end, and
# the real window's first frame has a figure.
# Usage (through tests/smoke/on_display.sh): startup_runs_through.sh STAND_IN BENCH_STARTUP
set -eu
stand_in=$1
bench=$2
figures=$("$bench" 1 "stand-in=$stand_in")
echo "$figures"
if ! echo "$figures" | grep -A2 "first frame painted" | grep -Eq "^stand-in +[0-9]"; then
    echo "FAIL: no first frame figure for the stand-in" >&2
    exit 1
fi
