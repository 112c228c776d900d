#!/usr/bin/env bash
# Installs what is missing, builds everything in build-tests/ (a compiler
# warning in the project's code fails the build), runs the checkers
# (scripts/check-sources.sh: clang-format, shellcheck, clang-tidy) and all
# tests: the Linux build's tests (windows on Qt's offscreen platform, the
# secret-store tests against a private, real Secret Service, the tests of
# file permissions as an ordinary user), the same again in build-asan/ with
# AddressSanitizer and UndefinedBehaviorSanitizer; then, beside the launcher
# cross-built for Windows with its tests run under Wine, the Debian package
# built, installed, started once under Xvfb and removed, the portable Linux
# archive built and started from its folder with the system's Qt hidden
# (under Xvfb and a headless weston), the archive started in minimal Debian
# 11, 12 and 13 systems and the package installed into Debian 13; then the
# Setting.ini of one session from both builds compared, every benchmark run
# once briefly (scripts/test-benchmarks.sh), and last Windows programs
# started from Linux through the real Wine.
#   scripts/test.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
started=$SECONDS
section() { echo "== [$((SECONDS - started)) s] $*"; }
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
# With what the builds and the Windows stage started in the background below
# need, so that none of them installs while the package test runs apt.
"$root/scripts/ensure-packages.sh" "${build_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" \
  "${windows_deps_packages[@]}" "${archive_deps_packages[@]}" "${windows_build_packages[@]}" \
  "${wine_packages[@]}" "${display_packages[@]}" "${installer_packages[@]}" "${windows_test_packages[@]}"

# Compiled objects are kept between runs outside the clone (ccache, beside
# the cross-built Qt), so a run on a fresh clone compiles only what changed
# since this machine's last run. Paths inside the clone are hashed relative
# to it and the build folder is left out of the hash, so another clone hits
# the same objects (whose debug information then names the folders of the
# clone that first compiled them).
# shellcheck source=lib/compiler-cache.sh
source "$root/scripts/lib/compiler-cache.sh"
compiler_cache_start "$root"

# The Debian systems the Linux files are started on are made once per
# machine (scripts/debian-root.sh) while the builds below run: their
# download and unpacking wait on the network and the disk, not the CPU.
roots_log=$(mktemp "${TMPDIR:-/tmp}/velkrin-roots.XXXXXX")
for suite in "${desktop_root_suites[@]}"; do
  "$root/scripts/debian-root.sh" "$suite" "${desktop_root_packages[@]}" || exit 1
done >"$roots_log" 2>&1 &
roots_pid=$!
# So are the two Qt builds the launcher is built against beside the
# system's: the one the portable Linux archive carries, built in a Debian 11
# system of its own (scripts/build-linux-archive-deps.sh), and the one for
# Windows (scripts/build-windows-deps.sh). Each is a long build the first
# time on a machine and nothing later. They run at a lower priority from
# the start, so that the cores they share with the builds and the tests
# below are never idle, while the tests keep the time they need. The
# Windows one comes first: more work waits for it (the Windows stage, its
# build and its tests) than for the archive's.
archive_deps_log=$(mktemp "${TMPDIR:-/tmp}/velkrin-archive-deps.XXXXXX")
nice -n 15 "$root/scripts/build-linux-archive-deps.sh" >"$archive_deps_log" 2>&1 &
archive_deps_pid=$!
windows_deps_log=$(mktemp "${TMPDIR:-/tmp}/velkrin-windows-deps.XXXXXX")
nice -n 10 "$root/scripts/build-windows-deps.sh" >"$windows_deps_log" 2>&1 &
windows_deps_pid=$!

build=$root/build-tests
# The builds are CMakePresets.json's, as an IDE opens them.
cmake -S "$root" -B "$build" --preset development "${compiler_cache_options[@]}"
cmake --build "$build" -j "$(nproc)"

# The build above fails on a compiler warning in the project's code; the
# checkers take its compile commands (and the moc's files it made).
section "checkers: clang-format, shellcheck, clang-tidy"
"$root/scripts/check-sources.sh" "$build"

# The session test of both builds leaves its Setting.ini here.
sessions=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-sessions.XXXXXX")
trap 'rm -rf "$sessions"' EXIT

section "Linux tests"
"$root/scripts/with-secret-service.sh" \
  env VELKRIN_SESSION_OUT="$sessions" "$root/scripts/run-ctest.sh" "$build" 300

section "Linux tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer"
# A use after free, an overflow or undefined behaviour fails the run instead
# of passing by luck. Leak reports are off: Qt, GLib and the Secret Service
# client keep memory until the process ends by design. The benchmarks, built
# and compiled above, are not built again here.
asan=$root/build-asan
cmake -S "$root" -B "$asan" --preset sanitizers "${compiler_cache_options[@]}"
cmake --build "$asan" -j "$(nproc)"
"$root/scripts/with-secret-service.sh" \
  env ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  "$root/scripts/run-ctest.sh" "$asan" 600

# The Windows stage runs beside the Linux stages that follow, which wait on
# X, Wayland, apt and the Debian systems much of the time; its output comes
# after them.
section "Windows build, its tests and its package under Wine: started beside the stages below"
windows_log=$(mktemp "${TMPDIR:-/tmp}/velkrin-windows.XXXXXX")
setsid --wait env VELKRIN_SESSION_OUT="$sessions" "$root/scripts/test-windows.sh" "$root/build-windows" >"$windows_log" 2>&1 &
windows_pid=$!
# A stage below that fails stops the Windows stage too.
trap 'kill -TERM -- "-$windows_pid" 2>/dev/null || true; rm -rf "$sessions"' EXIT

section "the Debian package: build, install, start, remove"
"$root/scripts/test-package.sh"

section "the portable Linux archive: build, start from its folder under X and Wayland"
wait "$archive_deps_pid" || { cat "$archive_deps_log" >&2; exit 1; }
rm -f "$archive_deps_log"
"$root/scripts/test-linux-archive.sh"

section "the Linux files in Debian 11, 12 and 13"
wait "$roots_pid" || { cat "$roots_log" >&2; exit 1; }
rm -f "$roots_log"
"$root/scripts/test-debian-systems.sh"

section "Windows build, its tests and its package under Wine: what it showed"
wait "$windows_deps_pid" || { cat "$windows_deps_log" >&2; exit 1; }
rm -f "$windows_deps_log"
windows_status=0
wait "$windows_pid" || windows_status=$?
cat "$windows_log"
rm -f "$windows_log"
trap 'rm -rf "$sessions"' EXIT
((windows_status == 0)) || { echo "error: the Windows stage failed (its output is above)" >&2; exit 1; }

section "the same session's Setting.ini from the Linux and the Windows build"
cmp "$sessions/Setting-linux.ini" "$sessions/Setting-windows.ini"
echo "identical ($(wc -c <"$sessions/Setting-linux.ini") bytes)"

section "every benchmark once, briefly (one pair, no timing judged)"
"$root/scripts/test-benchmarks.sh" "$build" "$root/build-windows"

section "Windows programs started from Linux through the real Wine"
"$root/scripts/test-real-wine.sh" "$build" "$root/build-windows"

compiler_cache_report
echo "== all tests passed in $((SECONDS - started)) s"
