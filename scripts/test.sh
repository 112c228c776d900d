#!/usr/bin/env bash
# Installs what is missing, builds everything in build-tests/ and runs all
# tests: the Linux build's tests (windows on Qt's offscreen platform, the
# secret-store tests against a private, real Secret Service, the tests of
# file permissions as an ordinary user), the same again in build-asan/ with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the Qt-free library
# cross-built for Windows and run under Wine, and last a Windows program
# started from Linux through Wine with a composed line.
#   scripts/test.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
started=$SECONDS
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}" "${test_packages[@]}"

"$root/scripts/check-format.sh"

build=$root/build-tests
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" -j "$(nproc)"

echo "== Linux tests"
"$root/scripts/with-secret-service.sh" \
  env QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300

echo "== Linux tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer"
# A use after free, an overflow or undefined behaviour fails the run instead
# of passing by luck. Leak reports are off: Qt, GLib and the Secret Service
# client keep memory until the process ends by design.
asan=$root/build-asan
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$asan" -j "$(nproc)"
"$root/scripts/with-secret-service.sh" \
  env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$asan" --output-on-failure -j "$(nproc)" --timeout 600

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
