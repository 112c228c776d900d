#!/usr/bin/env bash
# Installs what is missing, builds the start-up benchmark in build-bench/
# (Release) and runs it: the launcher's window against a bare Qt window with
# as many widgets, on an X server of its own (Xvfb) and inside a private,
# real Secret Service that holds the launcher's two passwords.
#   scripts/bench-startup.sh [PAIRS [WARMUP]]     default 15 pairs, 2 warm-up
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}" "${display_packages[@]}"

build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKRIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_startup -j "$(nproc)"

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
memory=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
echo "machine: $(nproc) cores, ${cpu:-unknown CPU}, $memory memory"

# The window manager is left out, as the launcher's window needs none to be
# shown.
# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
trap x_display_stop EXIT
x_display_start 1280x1024x24 --no-window-manager
"$root/scripts/with-secret-service.sh" env QT_QPA_PLATFORM=xcb "$build/bin/bench_startup" "$@"
