# shellcheck shell=bash
# Debian's build flags with all of its hardening: the stack protector,
# _FORTIFY_SOURCE, RELRO with immediate binding (PIE is the compiler's
# default), and -ffile-prefix-map=ROOT=. so that no binary names the folder
# it was built in. CMake reads no CPPFLAGS, so they go before the C++ flags.
# Sourced by scripts/package-deb.sh and scripts/package-linux-archive.sh.
#
#   debian_cmake_flags ROOT [RUNNER...]
#       sets debian_cmake_options to the CMake options that pass them, and
#       unsets CCACHE_BASEDIR and CCACHE_NOHASHDIR; with RUNNER, the flags
#       are those of the system RUNNER runs a command in (the build system
#       of scripts/package-linux-archive.sh, whose compiler is older)
#
# These builds keep debug information until the package strips it, and the
# build id is a hash over all of it. With a base folder, the compiler cache
# (scripts/lib/compiler-cache.sh) hands the compiler relative paths, which
# the debug information then keeps instead of the mapped ones; without the
# folder it compiles in among what it hashes, it hands one build folder the
# objects of another (build-deb/ and build-linux-archive/ compile the same
# sources alike), whose debug information names the other folder. Either way
# the same source built with and without the cache would differ in its
# build id.
debian_cmake_flags() {
  local root=$1
  local runner=("${@:2}")
  unset CCACHE_BASEDIR CCACHE_NOHASHDIR
  flag() { "${runner[@]}" env -C "$root" DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
  # shellcheck disable=SC2034 # read by the script that sourced this one
  debian_cmake_options=(-DCMAKE_CXX_FLAGS="$(flag CPPFLAGS) $(flag CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flag LDFLAGS)")
}
