# shellcheck shell=bash
# The compiler cache of the test command: ccache, kept once per machine
# outside the clone, in
#   ${VELKRIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkrin-launcher}/ccache
# beside the cross-built Qt. Sourced by scripts/test.sh; needs ccache.
#
#   compiler_cache_start ROOT
#       exports ccache's settings and CMake's compiler launchers, so every
#       build folder configured from now on (the launcher's own scripts'
#       included) compiles through the cache; sets compiler_cache_options
#       to the same as CMake options, for folders configured before
#   compiler_cache_report
#       prints how many compilations the cache answered in this run

compiler_cache_start() {
  local root=$1
  export CCACHE_DIR=${VELKRIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkrin-launcher}/ccache
  # Paths under the clone are hashed as relative ones, and the folder a
  # compiler runs in is not hashed: another clone of the same commit hits.
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  # shellcheck disable=SC2034 # read by the scripts that source this file
  compiler_cache_options=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  mkdir -p "$CCACHE_DIR"
  ccache --zero-stats >/dev/null
}

compiler_cache_report() {
  ccache --print-stats | awk -F'\t' '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
    $1 == "cache_miss" { misses = $2 }
    END { printf "compiler cache: %d of %d compilations answered from the cache\n", hits, hits + misses }'
}
