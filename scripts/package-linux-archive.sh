#!/usr/bin/env bash
# Builds the portable Linux archive
#   dist/velkrin-launcher-<version>-linux-x86_64.tar.gz
# which a player unpacks into any folder and starts from there, on any
# x86-64 Linux whose C library is at least the one it names (it prints it):
# Debian 11's glibc 2.31, for all it carries is built in Debian 11.
# The folder holds the launcher (Release build with Debian's build flags,
# portable layout: Setting.ini, Language/ and fonts/ beside the executable
# velkrin-launcher.bin), the starter the player runs (velkrin-launcher,
# src/app/ArchiveStarter.c, linked statically with musl: it tells a system
# whose C library is too old what is needed, and else starts the launcher)
# and, found beside it and never on the system, Qt 6 and QtKeychain
# (scripts/build-linux-archive-deps.sh builds them from Debian's sources in a
# Debian 11 system), Debian 11's libsecret and every library they load but
# the few the system must give (scripts/lib/system-libraries.sh), the X11
# (xcb) and Wayland platform plugins with what they load, Qt's translations,
# the licences and THIRD-PARTY-NOTICES.txt. The launcher is built in that
# Debian 11 system too (scripts/debian-root.sh, named bullseye-build, used
# through scripts/in-debian-root.sh), with its GCC 10 and CMake 3.18. Every ELF file finds its libraries through its
# RUNPATH ($ORIGIN/lib for the executable), Qt its plugins and translations
# through qt.conf.
#
#   scripts/package-linux-archive.sh [BUILD_FOLDER]   (default: build-linux-archive)
#
# VELKRIN_JOBS sets the parallelism (default: all cores). SOURCE_DATE_EPOCH
# is the version's date in CHANGELOG.md (scripts/lib/version.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-linux-archive}")
jobs=${VELKRIN_JOBS:-$(nproc)}
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${archive_packages[@]}"
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
# shellcheck source=lib/system-libraries.sh
source "$root/scripts/lib/system-libraries.sh"
# shellcheck source=lib/debian-flags.sh
source "$root/scripts/lib/debian-flags.sh"
version=$(project_version "$root")
SOURCE_DATE_EPOCH=$(release_epoch "$root")
export SOURCE_DATE_EPOCH
name=velkrin-launcher-$version-linux-x86_64
multiarch=/usr/lib/x86_64-linux-gnu

# The Debian 11 system the launcher is built in, and the Qt and QtKeychain
# built there.
qt=$("$root/scripts/build-linux-archive-deps.sh" | tail -n 1)
system=$("$root/scripts/debian-root.sh" --name bullseye-build bullseye "${archive_build_root_packages[@]}" | tail -n 1)
qt_plugins=$qt/plugins
# Runs a command in that system, which sees the sources, the build folder
# and Qt at the paths they have here.
# The MS Sans Serif face comes from this machine (fonts-wine; Debian 11's
# has only the bitmap faces).
font=$(realpath /usr/share/wine/fonts/ms_sans_serif.ttf)
# Its compiler's objects are kept between runs in a compiler cache of its
# own beside the Qt (Debian 11's ccache, another compiler than the
# machine's), hashed relative to the clone as the other builds' are.
ccache_dir=${VELKRIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkrin-launcher}/ccache-bullseye
mkdir -p "$ccache_dir"
in_system() {
  "$root/scripts/in-debian-root.sh" "$system" "$root=$root" "$build=$build" "$qt=$qt" "$font=/opt/font/${font##*/}" \
    "$ccache_dir=/opt/ccache" -- \
    env CCACHE_DIR=/opt/ccache CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=1G "$@"
}

# The plugins Qt loads for the launcher's window: X11 through xcb; Wayland
# with its shared-memory buffers (no GL), the xdg-shell every compositor
# offers and Qt's own window decorations for compositors that draw none;
# the input methods (compose keys, IBus). No xcb GL integration: the widgets
# are drawn without GL, so no graphics driver is loaded.
plugins=(
  platforms/libqxcb.so
  platforms/libqwayland-generic.so
  wayland-shell-integration/libxdg-shell.so
  wayland-decoration-client/libbradient.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so
  platforminputcontexts/libibusplatforminputcontextplugin.so
)

# A build folder configured by another CMake or against another Qt starts
# anew.
if [[ -f $build/CMakeCache.txt ]] && ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$qt" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
mkdir -p "$build"
# Debian 11's build flags, for its compiler.
debian_cmake_flags "$root" in_system
in_system cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt" \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DVELKRIN_BUILD_TESTS=OFF -DVELKRIN_BUILD_BENCHMARKS=OFF -DVELKRIN_INSTALL_LAYOUT=portable \
  -DVELKRIN_MS_SANS_SERIF_FONT="/opt/font/${font##*/}" \
  "${debian_cmake_options[@]}" >/dev/null
in_system cmake --build "$build" -j "$jobs"

stage=$build/archive
folder=$stage/$name
rm -rf "$stage"
in_system cmake --install "$build" --prefix "$folder" --strip >/dev/null
# The player starts velkrin-launcher: the starter, which runs on any x86-64
# Linux and starts the launcher beside it.
mv "$folder/velkrin-launcher" "$folder/velkrin-launcher.bin"
starter=$root/src/app/ArchiveStarter.c
musl-gcc -std=c11 -D_DEFAULT_SOURCE -static -O2 -s -ffile-prefix-map="$root"=. \
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror \
  -o "$folder/velkrin-launcher" "$starter"

echo "== carrying Qt's plugins and translations"
for plugin in "${plugins[@]}"; do
  install -D -m 644 "$qt_plugins/$plugin" "$folder/plugins/$plugin"
done
# Qt's translations of the same version, from Debian 12 (the same files on
# every system: no code).
mkdir -p "$folder/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$folder/translations/"
# Qt looks for its plugins and translations beside the executable, not in
# the system's Qt folders.
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$folder/qt.conf"

# Every library the executable and the plugins need, and those they need in
# turn (as Debian 11's loader finds them), but the system's: copied into
# lib/ under its soname, from Qt's folder or Debian 11's.
echo "== carrying the libraries"
mkdir -p "$folder/lib"
declare -A carried=()
# The libraries loaded by name when needed rather than linked: QtKeychain's
# Secret Service client (libsecret) and the cursor themes' library of Qt's
# xcb plugin (libXcursor). Qt Core loads them, so they are found through its
# RUNPATH.
dynamic=(libsecret-1.so.0 libXcursor.so.1)
files=("$folder/velkrin-launcher.bin")
for plugin in "${plugins[@]}"; do files+=("$folder/plugins/$plugin"); done
for soname in "${dynamic[@]}"; do files+=("$multiarch/$soname"); done
# ldd lists what each file loads, directly or not.
while read -r soname path; do
  is_system_library "$soname" && continue
  [[ -z ${carried[$soname]:-} ]] || continue
  if [[ $path == not ]]; then
    echo "error: $soname is not in the build system" >&2
    exit 1
  fi
  # Qt's own files are at the same path here; the rest are Debian 11's.
  if [[ $path == "$qt"/* ]]; then origin=$path; else origin=$system$path; fi
  carried[$soname]=$origin
  cp -L "$origin" "$folder/lib/$soname"
  chmod 644 "$folder/lib/$soname"
done < <(in_system env LD_LIBRARY_PATH="$qt/lib" ldd "${files[@]}" |
  awk '$2 == "=>" && ($3 ~ /^\// || $3 == "not") { print $1, $3 }')
for soname in "${dynamic[@]}"; do
  if [[ -z ${carried[$soname]:-} ]]; then
    carried[$soname]=$system$multiarch/$soname
    cp -L "$system$multiarch/$soname" "$folder/lib/$soname"
    chmod 644 "$folder/lib/$soname"
  fi
done
# Each finds the libraries beside it first ($ORIGIN is the dynamic loader's,
# not the shell's).
# shellcheck disable=SC2016
{
  patchelf --set-rpath '$ORIGIN/lib' "$folder/velkrin-launcher.bin"
  for library in "$folder"/lib/*.so*; do patchelf --set-rpath '$ORIGIN' "$library"; done
  for plugin in "${plugins[@]}"; do patchelf --set-rpath '$ORIGIN/../../lib' "$folder/plugins/$plugin"; done
}

# Each library a carried file names is carried, or one the system gives.
status=0
while IFS= read -r -d '' file; do
  while read -r needed; do
    if [[ ! -f $folder/lib/$needed ]] && ! is_system_library "$needed"; then
      echo "error: ${file#"$folder"/} needs $needed, which is neither carried nor the system's" >&2
      status=1
    fi
  done < <(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done < <(find "$folder" -type f \( -name '*.so*' -o -name velkrin-launcher.bin \) -print0)
((status == 0))

# The newest C library version any of the files asks for.
glibc=$(find "$folder" -type f \( -name '*.so*' -o -name velkrin-launcher.bin \) -exec objdump -T {} + |
  grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n 1)
echo "$glibc" >"$build/glibc-version.txt"

# Where each carried file comes from, for the notices.
{
  for soname in "${!carried[@]}"; do echo "lib/$soname ${carried[$soname]}"; done
  for plugin in "${plugins[@]}"; do echo "plugins/$plugin $qt_plugins/$plugin"; done
  for file in /usr/share/qt6/translations/qtbase_*.qm; do echo "translations/${file##*/} $file"; done
  # The starter holds musl's C library, linked in.
  echo "velkrin-launcher /usr/lib/x86_64-linux-musl/libc.a"
  for file in "$folder"/fonts/*; do echo "fonts/${file##*/} $font"; done
} | sort >"$build/carried.txt"
"$root/scripts/linux-archive-notices.sh" --system "$system" --built "$qt" "$folder" "$build/carried.txt"

echo "== the archive"
mkdir -p "$root/dist"
archive=$root/dist/$name.tar.gz
# The same entries in the same order with the same dates, owners and
# permissions, whoever builds it and whenever: sorted by name, dated
# SOURCE_DATE_EPOCH, owned by root, no time in the gzip header.
find "$folder" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mode='u=rwX,go=rX' \
  --mtime="@$SOURCE_DATE_EPOCH" -C "$stage" -cf - "$name" | gzip -9n >"$archive"
echo "$archive ($(du -k "$archive" | cut -f1) KiB, $(find "$folder" -type f | wc -l) files)"
echo "needs glibc $glibc or later; carries ${#carried[@]} libraries and ${#plugins[@]} plugins"
