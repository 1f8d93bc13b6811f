#!/bin/sh
# Builds the Debian package as `make deb` does, into a folder of its own, and
# checks its name, its fields, that it holds exactly what the install puts
# under /usr, and what lintian says of it. The package is never installed here.
# Usage: package.sh BUILD_FOLDER VERSION
set -eu
build=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
}
deb=$work/package/zelvik_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || {
    ls "$work/package" >&2
    echo "FAIL: no $(basename "$deb")" >&2
    exit 1
}

# Files only: dpkg-deb lists every folder too.
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $NF); print $NF }' |
    LC_ALL=C sort >"$work/packaged"
DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
if diff -u "$work/installed" "$work/packaged"; then
    echo "PASS: the package holds exactly what the install puts in place"
else
    fail "the package differs from the install (- installed, + packaged)"
fi

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = zelvik ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version)"
depends=$(field Depends)
# The libraries come from what the program and its numbering plan module
# link; the font and Qt's X platform are named by hand.
for needed in libqt6widgets6 libc6 libphonenumber8-protobuf32 libqt6sql6 libqt6sql6-sqlite fonts-liberation2 qt6-qpa-plugins; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$needed\( \|$\)" || fail "Depends lacks $needed: $depends"
done
[ "$(field Suggests)" = kdeconnect ] || fail "Suggests is \"$(field Suggests)\""
[ $status -eq 0 ] && echo "PASS: name, version, Depends and Suggests as expected"

# Checked as Debian checks its own packages: no error and no warning; the
# notes below them are shown.
if lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian" 2>&1; then
    echo "PASS: lintian reports no error and no warning"
else
    fail "lintian:"
fi
grep -v "root privileges" "$work/lintian" || true
exit $status
