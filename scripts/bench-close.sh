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
# shellcheck source=lib/benchmark-build.sh
source "$root/scripts/lib/benchmark-build.sh"
benchmark_build "$root" bench_close
exec "$benchmark_bin/bench_close"
