#!/usr/bin/env bash
# Installs what is missing, builds the close benchmark in build-bench/
# (Release) and runs it: the close sequence's writes to a 100 MB Setting.ini
# beside copying that file.
#   scripts/bench-close.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}"
build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKRIN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_close -j "$(nproc)"
exec "$build/bin/bench_close"
