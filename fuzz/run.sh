#!/bin/sh
# Runs every fuzz target of a fuzz build for a while, each on its working
# corpus in the build folder (the seeds in fuzz/corpus are copied there and
# never written). Fails when a target crashes or breaks a property; the input
# that did is kept in <build>/artifacts.
# Usage: fuzz/run.sh BUILD SECONDS
set -eu
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
failed=""
mkdir -p "$build/artifacts"
for target in profile address_book message_file hand_over vcard; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    cp "$here/corpus/$target"/* "$corpus/"
    echo "== fuzz_$target for $seconds s"
    # Values over 2047 characters need inputs longer than libFuzzer's 4096
    # default would allow once the seeds are minimised.
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
        -dict="$here/$target.dict" -artifact_prefix="$build/artifacts/$target-" \
        -print_final_stats=1 "$corpus" >"$build/fuzz-$target.log" 2>&1; then
        tail -n 40 "$build/fuzz-$target.log"
        failed="$failed fuzz_$target"
        continue
    fi
    grep -E "^#[0-9]+[[:space:]]+DONE" "$build/fuzz-$target.log" | tail -n 1
    grep -E 'stat::(number_of_executed_units|average_exec_per_sec)' "$build/fuzz-$target.log"
    echo "corpus: $(find "$corpus" -type f | wc -l) files"
done
if [ -n "$failed" ]; then
    echo "Fuzzing failed:$failed (inputs in $build/artifacts)" >&2
    exit 1
fi
