# shellcheck shell=bash
# The libraries the portable Linux archive takes from the system it runs on;
# it carries every other library it loads. Sourced by
# scripts/package-linux-archive.sh (which carries everything else) and
# scripts/test-linux-archive.sh (which allows nothing else to be loaded from
# outside the archive's folder).
#
#   is_system_library NAME
#       true when NAME (a library's file name or soname) is one of them
#
# Everything else is carried, even what most desktops have: libstdc++ and
# libgcc_s (a distribution with an older GCC lacks the symbols the launcher
# and Qt need), X11 and xcb, Wayland's client libraries and xkbcommon (their
# protocols are stable, but which xcb-util and Wayland libraries a system
# installs differs), fontconfig, FreeType and HarfBuzz, GLib and D-Bus,
# libsecret. Only the C library stays the system's (Qt is built without
# GL, so not even libglvnd's dispatch libraries are loaded):
system_library_patterns=(
  # The C library. The executable names the system's dynamic loader by its
  # absolute path, and the loader and the C library's parts are one release
  # that must match each other: they cannot be carried. The archive needs
  # the glibc version the README names, or a later one.
  ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libmvec.so.1 libpthread.so.0 libdl.so.2 librt.so.1
  libresolv.so.2 libutil.so.1 libanl.so.1
  # The C library's name service modules, which it loads itself for user
  # and host look-ups as the system is configured (nsswitch.conf).
  'libnss_*.so.2'
)

is_system_library() {
  local name pattern
  name=$(basename "$1")
  for pattern in "${system_library_patterns[@]}"; do
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    [[ $name == $pattern ]] && return 0
  done
  return 1
}
