#!/usr/bin/env bash
# Installs what is missing, builds everything in build-tests/ and runs all
# tests: the Linux build's tests (windows on Qt's offscreen platform, the
# secret-store tests against a private, real Secret Service), the Debian
# package built, installed, started once under Xvfb and removed, then the
# Qt-free library cross-built for Windows and run under Wine, and last a
# Windows program started from Linux through Wine with a composed line.
#   scripts/test.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
started=$SECONDS
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}" "${test_packages[@]}" "${package_packages[@]}"

"$root/scripts/check-format.sh"

build=$root/build-tests
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" -j "$(nproc)"

echo "== Linux tests"
"$root/scripts/with-secret-service.sh" \
  env QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300

echo "== the Debian package: build, install, start, remove"
"$root/scripts/test-package.sh"

echo "== Windows tests (MinGW-w64 build under Wine)"
"$root/scripts/test-windows.sh" "$root/build-windows"

echo "== a Windows program started from Linux through the real Wine"
# The Linux start hands the composed line to Wine as arguments; the Windows
# build's probe program reports the command line Wine gives it.
wine_home=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-wine-start.XXXXXX")
status=0
env -u DISPLAY WINEPREFIX="$wine_home/prefix" WINEDEBUG=-all LC_ALL=C.UTF-8 \
  VELKRIN_WINDOWS_PROBE="$root/build-windows/bin/velkrin_start_probe.exe" \
  "$build/bin/test_posix_starter" --gtest_filter='*UnderRealWine*' || status=$?
WINEPREFIX="$wine_home/prefix" wineserver -k 2>/dev/null || true
WINEPREFIX="$wine_home/prefix" wineserver -w 2>/dev/null || true
rm -rf "$wine_home"
((status == 0))

echo "== all tests passed in $((SECONDS - started)) s"
