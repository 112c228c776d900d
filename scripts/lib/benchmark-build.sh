# shellcheck shell=bash
# The Linux build of the benchmarks: Release, without the tests, in
# build-bench/ (the preset "release" of CMakePresets.json). Sourced by the scripts/bench-*.sh scripts.
#
#   benchmark_build ROOT TARGET
#       configures build-bench/ and builds TARGET in it; sets benchmark_bin
#       to the folder the benchmark programs are in

benchmark_build() {
  local root=$1 target=$2
  local build=$root/build-bench
  cmake -S "$root" -B "$build" --preset release >/dev/null
  cmake --build "$build" --target "$target" -j "$(nproc)"
  # shellcheck disable=SC2034 # read by the script that sourced this one
  benchmark_bin=$build/bin
}
