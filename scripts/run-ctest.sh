#!/usr/bin/env bash
# Runs a Linux build's tests as the test command does:
#   scripts/run-ctest.sh BUILD_FOLDER TIMEOUT_SECONDS
# The tests labelled "waits" spend most of their time waiting on purpose
# (the locked keyring's prompt is answered only after the store's answer
# limit), not computing. They run in a ctest of their own beside the others,
# instead of holding two of ctest's slots while the cores stay idle; their
# output is shown once they are done. Exits non-zero when any test failed.
set -euo pipefail
if (($# != 2)); then
  echo "usage: $0 BUILD_FOLDER TIMEOUT_SECONDS" >&2
  exit 2
fi
build=$1 timeout=$2
log=$(mktemp "${TMPDIR:-/tmp}/velkrin-ctest-waits.XXXXXX")
trap 'rm -f "$log"' EXIT

ctest --test-dir "$build" --output-on-failure -L waits -j 2 --timeout "$timeout" >"$log" 2>&1 &
waits=$!
status=0
ctest --test-dir "$build" --output-on-failure -LE waits -j "$(nproc)" --timeout "$timeout" || status=$?
waits_status=0
wait "$waits" || waits_status=$?
echo "-- the tests that wait, run beside the others:"
cat "$log"
if ((status != 0 || waits_status != 0)); then
  exit 1
fi
