#!/bin/sh
# Runs every benchmark of the project inside an X display and prints their
# figures. Usage: bench/run_all.sh BUILD_FOLDER [ROUNDS]
set -eu
build=$(realpath "$1")
rounds=${2:-25}

peers=""
command -v featherpad >/dev/null 2>&1 && peers="$peers featherpad=featherpad"
command -v mousepad >/dev/null 2>&1 && peers="$peers mousepad=mousepad"

echo "== start-up =="
# shellcheck disable=SC2086
"$build/bench/bench_startup" "$rounds" "bare-qt=$build/bench/bench_bare_window" \
    "zelvik=copy:$build/zelvik" $peers
for bench in "$build"/bench/bench_*; do
    case "$bench" in
        */bench_startup | */bench_bare_window) continue ;;
    esac
    [ -x "$bench" ] || continue
    echo
    echo "== $(basename "$bench" | sed 's/^bench_//') =="
    QT_QPA_PLATFORM=offscreen "$bench"
done
