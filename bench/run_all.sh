#!/bin/sh
# Runs every benchmark of the project inside an X display and prints their
# figures. Usage: bench/run_all.sh BUILD_FOLDER [ROUNDS]
set -eu
build=$(realpath "$1")
rounds=${2:-25}
# Qt wants a runtime folder of its own; one for this run.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

peers=""
command -v featherpad >/dev/null 2>&1 && peers="$peers featherpad=featherpad"
command -v mousepad >/dev/null 2>&1 && peers="$peers mousepad=mousepad"

# The spell check on: its dictionary loads after the window is on screen.
spelling="$XDG_RUNTIME_DIR/zelvik.ini"
printf '[spelling]\r\ncheck=true\r\n' >"$spelling"

echo "== start-up =="
# shellcheck disable=SC2086
"$build/bench/bench_startup" "$rounds" "bare-qt=$build/bench/bench_bare_window" \
    "zelvik=copy:$build/zelvik" "zelvik-spelling=copy+$spelling:$build/zelvik" $peers
for bench in "$build"/bench/bench_*; do
    case "$bench" in
        */bench_startup | */bench_bare_window) continue ;;
    esac
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    echo
    echo "== $(basename "$bench" | sed 's/^bench_//') =="
    QT_QPA_PLATFORM=offscreen "$bench"
done
