#!/bin/sh
# While another package manager holds Debian's locks, installing a missing
# package waits for them instead of failing at once. The package asked for
# does not exist, so nothing is installed: apt gets past the locks and then
# says so. Skipped where the locks cannot be taken (not root, no python3).
# Usage: packages_wait.sh SOURCE_FOLDER
set -u
source=$1
[ "$(id -u)" -eq 0 ] || { echo "SKIP: only root can hold the package locks"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 holds the locks"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# apt locks with fcntl, which flock(1) does not see.
python3 - "$work/held" <<'PY' &
import fcntl, sys, time
locks = [open(path, "a") for path in ("/var/lib/apt/lists/lock", "/var/lib/dpkg/lock-frontend")]
for lock in locks:
    fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[1], "w").close()
time.sleep(5)
PY
holder=$!
while [ ! -e "$work/held" ]; do
    kill -0 "$holder" 2>/dev/null || { echo "FAIL: could not take the locks"; exit 1; }
    sleep 0.1
done
"$source/scripts/ensure-packages" zelvik-no-such-package >"$work/out" 2>&1
wait "$holder"
cat "$work/out"
if grep -q "Could not get lock" "$work/out"; then
    echo "FAIL: apt gave up on the held lock"
    exit 1
fi
# Without the package lists (no network, say) apt never gets to the package.
grep -q "Unable to locate package zelvik-no-such-package" "$work/out" || {
    echo "SKIP: apt stopped before it looked for the package"
    exit 77
}
echo "PASS: apt waited for the locks"
