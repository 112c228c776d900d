#!/usr/bin/env bash
# Runs a test program as an ordinary user, for the tests of file permissions
# (root may read and write any file, so as root they would prove nothing).
#
#   scripts/unprivileged.sh PROGRAM [ARGUMENT...]
#
# Run by an ordinary user, it runs PROGRAM as it is. Run as root, it runs
# PROGRAM as the user VELKRIN_TEST_USER (default velkrin-test), creating that
# user (a system user without home or login shell) when it is missing, and
# drops to it with setpriv. The program gets a fresh folder of that user's as
# HOME and TMPDIR, removed afterwards, and of the caller's environment only
# QT_QPA_PLATFORM and the sanitizers' options; PROGRAM itself must be readable
# and its folders searchable by others (a build folder under /work is).
set -euo pipefail
if ((EUID != 0)); then
  exec "$@"
fi

user=${VELKRIN_TEST_USER:-velkrin-test}
if ! id -u "$user" >/dev/null 2>&1; then
  # Two test runs may both find the user missing: the second useradd fails,
  # and the user is there all the same.
  useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" ||
    id -u "$user" >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-unprivileged.XXXXXX")
trap 'rm -rf "$work"' EXIT
chown "$user:" "$work"

as_user=(setpriv --reuid="$user" --regid="$user" --init-groups)
if ! "${as_user[@]}" test -x "$1"; then
  echo "error: the user $user cannot run $1 (its folders must be searchable by others)" >&2
  exit 1
fi
status=0
"${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work" TMPDIR="$work" LANG=C.UTF-8 \
  ${QT_QPA_PLATFORM+"QT_QPA_PLATFORM=$QT_QPA_PLATFORM"} \
  ${ASAN_OPTIONS+"ASAN_OPTIONS=$ASAN_OPTIONS"} ${UBSAN_OPTIONS+"UBSAN_OPTIONS=$UBSAN_OPTIONS"} \
  "$@" || status=$?
exit "$status"
