#!/bin/sh
# Installs the program into a temporary root, as a package would under /usr,
# and checks the tree: exactly the files of installed_files.txt, the desktop
# entry, the metainfo and the man page each passing its validator.
# Usage: install.sh BUILD_FOLDER
set -eu
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
LC_ALL=C sort "$here/installed_files.txt" >"$work/expected"
if diff -u "$work/expected" "$work/installed"; then
    echo "PASS: the install holds exactly the expected files"
else
    fail "the install differs from installed_files.txt (- expected, + installed)"
fi

desktop-file-validate "$root/usr/share/applications/sk.zelvik.Zelvik.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/sk.zelvik.Zelvik.metainfo.xml" ||
    fail "appstreamcli validate"
# man writes what groff warns about to its error output.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/zelvik.1.gz" \
    >"$work/man.txt" 2>"$work/man.err" || fail "man could not render the page"
if [ -s "$work/man.err" ]; then
    cat "$work/man.err" >&2
    fail "the man page renders with warnings"
fi
grep -q "zelvik.ini" "$work/man.txt" || fail "the man page does not name zelvik.ini"
[ $status -eq 0 ] && echo "PASS: desktop entry, metainfo and man page validated"
exit $status
