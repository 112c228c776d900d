# shellcheck shell=bash
# Debian's build flags with all of its hardening: the stack protector,
# _FORTIFY_SOURCE, RELRO with immediate binding (PIE is the compiler's
# default), and -ffile-prefix-map=ROOT=. so that no binary names the folder
# it was built in. CMake reads no CPPFLAGS, so they go before the C++ flags.
# Sourced by scripts/package-deb.sh and scripts/package-linux-archive.sh.
#
#   debian_cmake_flags ROOT
#       sets debian_cmake_options to the CMake options that pass them
debian_cmake_flags() {
  local root=$1
  flag() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
  # shellcheck disable=SC2034 # read by the script that sourced this one
  debian_cmake_options=(-DCMAKE_CXX_FLAGS="$(flag CPPFLAGS) $(flag CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flag LDFLAGS)")
}
