#!/bin/sh
# `make deb` builds what the package holds and nothing more: a program of the
# build that is no part of the package (the screenshot maker) is taken away
# first, and must still be missing once the package is made. It is put back
# afterwards.
# Usage: deb_builds_program_only.sh SOURCE_FOLDER BUILD_FOLDER
set -u
source=$1
build=$(realpath "$2")
outside=$build/tests/zelvik_shots
[ -x "$outside" ] || { echo "FAIL: $outside was not built"; exit 1; }
work=$(mktemp -d)
mv "$outside" "$work/"
trap 'mv "$work/zelvik_shots" "$outside"; rm -rf "$work"' EXIT

env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$source" deb BUILD="$build" >"$work/make.log" 2>&1 || {
    cat "$work/make.log"
    echo "FAIL: make deb failed"
    exit 1
}
ls "$build"/zelvik_*.deb >/dev/null 2>&1 || { echo "FAIL: no package in $build"; exit 1; }
if [ -e "$outside" ]; then
    grep -i "zelvik_shots" "$work/make.log"
    echo "FAIL: make deb built a program that is no part of the package"
    exit 1
fi
echo "PASS: make deb built only what the package holds"
