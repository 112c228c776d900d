#!/usr/bin/env bash
# Every benchmark once, briefly, from builds the test command made already,
# so that no change breaks one unseen: the close (a 1 MB Setting.ini, one
# run), the language file reader (1 MB, one run) and the start-up (one
# pair, no warm-up, on Linux and under Wine). No timing is judged: each must
# run to its end and print its ratio line.
#   scripts/test-benchmarks.sh LINUX_BUILD WINDOWS_BUILD
# LINUX_BUILD must hold the benchmarks (the preset "development" builds
# them), WINDOWS_BUILD the Windows ones (scripts/build-windows.sh
# --benchmarks, as scripts/test-windows.sh builds).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if (($# != 2)); then
  echo "usage: scripts/test-benchmarks.sh LINUX_BUILD WINDOWS_BUILD" >&2
  exit 2
fi
linux=$1
windows=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-bench-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs a benchmark; fails unless it ends well and prints its ratio line.
expect_ratio() {
  local name=$1 ratio=$2
  shift 2
  local started=$SECONDS
  if ! "$@" >"$work/$name.txt" 2>&1; then
    cat "$work/$name.txt" >&2
    echo "FAIL: $name did not run to its end" >&2
    return 1
  fi
  if ! grep -q -E "^$ratio: " "$work/$name.txt"; then
    cat "$work/$name.txt" >&2
    echo "FAIL: $name printed no \"$ratio:\" line" >&2
    return 1
  fi
  echo "$name: ran in $((SECONDS - started)) s ($(grep -E "^$ratio: " "$work/$name.txt" | tr '\n' ';' | sed 's/;$//'))"
}

status=0
expect_ratio bench_close "close ratio" "$linux/bin/bench_close" --brief || status=1
expect_ratio bench_readers "reader ratio" "$linux/bin/bench_readers" --brief || status=1
expect_ratio bench_startup "windows floor ratio" "$root/scripts/bench-startup.sh" --builds "$linux" "$windows" 1 0 ||
  status=1
if ((status == 0)) && ! grep -q -E '^startup ratio: ' "$work/bench_startup.txt"; then
  cat "$work/bench_startup.txt" >&2
  echo "FAIL: bench_startup printed no Linux \"startup ratio:\" line" >&2
  status=1
fi
exit "$status"
