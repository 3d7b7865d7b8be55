#!/usr/bin/env bash
# Runs a test program as an unprivileged user, so that folder and file permissions are
# checked for real: root passes every permission check. As root the program is copied to a
# folder that user can reach (the build may sit under a private home) and run as nobody; as
# any other user it runs as it is.
# Usage: unprivileged.sh TEST_PROGRAM [test arguments]
set -euo pipefail
program=$1
shift
export QT_QPA_PLATFORM=offscreen
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
user=nobody
group=$(id -gn "$user")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/"
chmod 755 "$work" "$work/$(basename "$program")"
mkdir "$work/tmp" "$work/home"
chown "$user:$group" "$work/tmp" "$work/home"
cd "$work/tmp"
# Under the sanitizers, leaks are left to the main run of the same program: its suppression
# file may sit where this user cannot read it.
env -i PATH=/usr/bin:/bin HOME="$work/home" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    setpriv --reuid="$user" --regid="$group" --clear-groups \
    "$work/$(basename "$program")" "$@"
