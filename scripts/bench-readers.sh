#!/usr/bin/env bash
# Installs what is missing, builds the reader benchmark in build-bench/
# (Release) and runs it: the language file reader on a 100 MB single-line
# file and on a file of a million lines, beside wc -l on the same files.
#   scripts/bench-readers.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}"
# shellcheck source=lib/benchmark-build.sh
source "$root/scripts/lib/benchmark-build.sh"
benchmark_build "$root" bench_readers
exec "$benchmark_bin/bench_readers"
