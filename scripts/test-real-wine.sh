#!/usr/bin/env bash
# Starts Windows programs from the Linux launcher through the real Wine and
# checks that they get what was composed: the Linux start hands the command
# line to Wine as arguments, and Unpack.bat to Wine's command interpreter;
# the Windows build's probe program reports the command line it gets; a game
# folder typed with a drive letter is the one Wine's winepath names, and the
# game started from it sees itself on that drive. Run
# in a fresh Wine prefix with a Russian locale, as a Russian player has
# (Wine's OEM code page is then 866).
#
#   scripts/test-real-wine.sh [LINUX_BUILD [WINDOWS_BUILD]]
#       default: build-tests and build-windows, both built already
#       (scripts/test.sh builds them)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-tests}")
windows_build=$(realpath -m "${2:-$root/build-windows}")
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${wine_packages[@]}"
# shellcheck source=lib/wine-env.sh
source "$root/scripts/lib/wine-env.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-wine-start.XXXXXX")
# shellcheck disable=SC2317 # called through the trap
cleanup() {
  wine_env_stop
  rm -rf "$work"
}
trap cleanup EXIT
wine_env_start "$work"

status=0
for test in "$build/bin/test_posix_starter --gtest_filter=*UnderRealWine*" "$build/bin/test_unpack_under_wine"; do
  # shellcheck disable=SC2086 # the test program and its filter
  env -u DISPLAY VELKRIN_WINDOWS_PROBE="$windows_build/bin/velkrin_start_probe.exe" $test || status=$?
done
exit "$status"
