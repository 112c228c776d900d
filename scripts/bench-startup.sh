#!/usr/bin/env bash
# Installs what is missing, builds the start-up benchmark in build-bench/
# (Release) and runs it: the launcher's window against a bare Qt window with
# as many widgets, on an X server of its own (Xvfb) and inside a private,
# real Secret Service that holds the launcher's two passwords. Then the same
# for Windows: built by scripts/build-windows.sh in build-bench-windows/ (with
# VELKRIN_JOBS, default all cores) and
# run under Wine on the same display, in a fresh Wine prefix whose
# Credential Manager holds the passwords, and with a third program below
# both: a plain Win32 window with as many controls, built by the same MinGW
# and started the same way. The last three lines:
#   startup ratio: time T, memory M
#   windows startup ratio: time T, memory M
#   windows floor ratio: time T          (the launcher over the plain window)
#
#   scripts/bench-startup.sh [--builds LINUX_FOLDER WINDOWS_FOLDER] [PAIRS [WARMUP]]
#                                   default 15 pairs, 2 warm-up
# --builds takes the programs from two builds made already (the test
# command's, which runs this once with one pair to see that it still
# runs) instead of building them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
linux_build=
windows_build=
if [[ ${1:-} == --builds ]]; then
  (($# >= 3)) || {
    echo "usage: scripts/bench-startup.sh [--builds LINUX_FOLDER WINDOWS_FOLDER] [PAIRS [WARMUP]]" >&2
    exit 2
  }
  linux_build=$(realpath "$2")
  windows_build=$(realpath "$3")
  shift 3
fi
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}" "${display_packages[@]}" "${wine_packages[@]}"

if [[ -n $linux_build ]]; then
  benchmark_bin=$linux_build/bin
else
  # shellcheck source=lib/benchmark-build.sh
  source "$root/scripts/lib/benchmark-build.sh"
  benchmark_build "$root" bench_startup
fi

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
memory=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
echo "machine: $(nproc) cores, ${cpu:-unknown CPU}, $memory memory"

# The window manager is left out, as the launcher's window needs none to be
# shown.
# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
# shellcheck source=lib/wine-env.sh
source "$root/scripts/lib/wine-env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-bench.XXXXXX")
# shellcheck disable=SC2317 # called through the trap
cleanup() {
  [[ -z ${WINEPREFIX:-} ]] || wine_env_stop
  x_display_stop
  rm -rf "$work"
}
trap cleanup EXIT
x_display_start 1280x1024x24 --no-window-manager

# Each report is shown as it comes, its ratio line kept for the end.
report() { tee "$1" | grep -v -E '^(windows )?startup ratio:|^windows floor ratio:'; }

echo "== Linux"
"$root/scripts/with-secret-service.sh" env QT_QPA_PLATFORM=xcb "$benchmark_bin/bench_startup" "$@" | report "$work/linux.txt"

# The Windows build: the launcher's own cross build (the benchmark is part
# of it), its programs finding Qt's DLLs and the MinGW runtime through
# WINEPATH as the Windows tests do.
echo
echo "== Windows under $(wine --version 2>/dev/null)"
if [[ -z $windows_build ]]; then
  windows_build=$root/build-bench-windows
  "$root/scripts/build-windows.sh" --benchmarks --no-package "$windows_build" >"$work/windows-build.log" 2>&1 || {
    cat "$work/windows-build.log" >&2
    exit 1
  }
fi
qt=$("$root/scripts/build-windows-deps.sh" | tail -n 1)
wine_env_start "$work"
wine_env_boot
WINEPATH="$(windows_path "$qt/bin");$(windows_path /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(windows_path /usr/x86_64-w64-mingw32/lib)" \
  QT_PLUGIN_PATH="$qt/plugins" wine "$windows_build/bin/bench_startup.exe" "$@" | tr -d '\r' | report "$work/windows.txt"

echo
grep -h -E '^startup ratio:' "$work/linux.txt"
grep -h -E '^windows startup ratio:' "$work/windows.txt"
grep -h -E '^windows floor ratio:' "$work/windows.txt"
