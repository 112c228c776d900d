#!/usr/bin/env bash
# Builds the portable Linux archive
#   dist/velkrin-launcher-<version>-linux-x86_64.tar.gz
# which a player unpacks into any folder and starts from there, on any
# x86-64 Linux whose C library is at least the one it names (it prints it).
# The folder holds the launcher (Release build with Debian's build flags,
# portable layout: Setting.ini, Language/ and fonts/ beside the executable
# velkrin-launcher.bin), the starter the player runs (velkrin-launcher,
# src/app/ArchiveStarter.c, linked statically with musl: it tells a system
# whose C library is too old what is needed, and else starts the launcher)
# and, found beside it and never on the system, Debian 12's Qt 6, QtKeychain,
# libsecret and every library they load but the few the system must give
# (scripts/lib/system-libraries.sh), the X11 (xcb) and Wayland platform
# plugins with what they load, Qt's translations, the licences and
# THIRD-PARTY-NOTICES.txt. Every ELF file finds its libraries through its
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
"$root/scripts/ensure-packages.sh" "${build_packages[@]}" "${archive_packages[@]}"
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
qt_plugins=$multiarch/qt6/plugins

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

debian_cmake_flags "$root"
cmake -S "$root" -B "$build" --preset release \
  -DVELKRIN_BUILD_BENCHMARKS=OFF -DVELKRIN_INSTALL_LAYOUT=portable "${debian_cmake_options[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

stage=$build/archive
folder=$stage/$name
rm -rf "$stage"
cmake --install "$build" --prefix "$folder" --strip >/dev/null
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
mkdir -p "$folder/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$folder/translations/"
# Qt looks for its plugins and translations beside the executable, not in
# the system's Qt folders.
printf '[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n' >"$folder/qt.conf"

# Every library the executable and the plugins need, and those they need in
# turn, but the system's: copied into lib/ under its soname.
echo "== carrying the libraries"
mkdir -p "$folder/lib"
declare -A carried=()
pending=("$folder/velkrin-launcher.bin")
# The libraries loaded by name when needed rather than linked: QtKeychain's
# Secret Service client (libsecret) and the cursor themes' library of Qt's
# xcb plugin (libXcursor). Qt Core loads them, so they are found through its
# RUNPATH.
for soname in libsecret-1.so.0 libXcursor.so.1; do
  carried[$soname]=$multiarch/$soname
  cp -L "$multiarch/$soname" "$folder/lib/$soname"
  chmod 644 "$folder/lib/$soname"
  pending+=("$folder/lib/$soname")
done
for plugin in "${plugins[@]}"; do pending+=("$folder/plugins/$plugin"); done
while ((${#pending[@]})); do
  file=${pending[-1]}
  unset 'pending[-1]'
  while read -r soname path; do
    is_system_library "$soname" && continue
    [[ -n ${carried[$soname]:-} ]] && continue
    if [[ ! -f $path ]]; then
      echo "error: $soname, needed by $file, is not on this system" >&2
      exit 1
    fi
    carried[$soname]=$path
    cp -L "$path" "$folder/lib/$soname"
    chmod 644 "$folder/lib/$soname"
    pending+=("$folder/lib/$soname")
  done < <(LD_LIBRARY_PATH='' ldd "$file" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }')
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
  font=$(sed -n 's/^VELKRIN_MS_SANS_SERIF_FONT:FILEPATH=//p' "$build/CMakeCache.txt")
  for file in "$folder"/fonts/*; do echo "fonts/${file##*/} $(realpath "$font")"; done
} | sort >"$build/carried.txt"
"$root/scripts/linux-archive-notices.sh" "$folder" "$build/carried.txt"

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
