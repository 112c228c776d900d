#!/usr/bin/env bash
# Builds the Qt and QtKeychain the portable Linux archive carries, once per
# machine, inside a Debian 11 system of their own (scripts/debian-root.sh,
# named bullseye-build), so that they and the launcher built against them
# need Debian 11's C library (glibc 2.31) and nothing newer. Qt 6.4.2 comes
# from Debian 12's qt6-base and qt6-wayland source packages, QtKeychain
# 0.15.0 from the upstream source in Debian 13's qtkeychain source package;
# they are built with Debian 11's
# GCC 10 and CMake against Debian 11's libraries (X11 and xcb, Wayland,
# D-Bus, GLib, fontconfig, FreeType, HarfBuzz, libsecret).
#
#   scripts/build-linux-archive-deps.sh                 prints the prefix on its last line
#   scripts/build-linux-archive-deps.sh --print-prefix  only prints where it is or would be
#   scripts/build-linux-archive-deps.sh --describe      prints where the sources come from and
#                                                       the options (for the archive's notices)
#
# The result is kept outside the clone, in
#   ${VELKRIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkrin-launcher}/
# in a folder named after the Qt version and a hash of this script and of
# the build system's package list, so a later run (or another clone) pays
# nothing and a change of versions or options builds anew. Only what the
# launcher loads is built: Qt Core, Gui, Widgets and D-Bus with the GLib
# event loop (libsecret answers through it), the xcb and Wayland platform
# plugins, the input methods; no OpenGL, SQL, network, printing, tests or
# examples. VELKRIN_JOBS sets the parallelism. Needs root (debootstrap, a
# mount namespace).
set -euo pipefail
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VELKRIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkrin-launcher}
jobs=${VELKRIN_JOBS:-$(nproc)}
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"

# Debian 12's source packages of Qt, by version.
sources=(qt6-base=6.4.2+dfsg-10 qt6-wayland=6.4.2-1)
# QtKeychain: the upstream source of Debian 13's qtkeychain source package,
# checked against Debian's signed index. (Debian 12's qtkeychain 0.13.2 and
# the Debian part of 0.15.0 are not on every mirror; the upstream source is
# all a build needs, and 0.15.0 has the same interface.)
keychain_source=qtkeychain=0.15.0-1
qtbase_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  # What the launcher's window needs on a Linux desktop: X11 through xcb,
  # the keyboard through xkbcommon, fonts through fontconfig, D-Bus (the
  # Secret Service, the accessibility bus, IBus), and GLib's event loop,
  # which libsecret's answers arrive through.
  -DFEATURE_xcb=ON -DFEATURE_xkbcommon=ON -DFEATURE_fontconfig=ON -DFEATURE_dbus=ON -DFEATURE_dbus_linked=ON
  -DFEATURE_glib=ON -DFEATURE_accessibility=ON
  -DFEATURE_system_freetype=ON -DFEATURE_system_harfbuzz=ON -DFEATURE_system_png=ON -DFEATURE_system_zlib=ON
  -DFEATURE_system_pcre2=ON -DFEATURE_system_doubleconversion=ON
  # Not used by the launcher. Its widgets are drawn without GL, so no
  # graphics driver is loaded.
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_egl=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_sessionmanager=OFF -DFEATURE_gtk3=OFF -DFEATURE_cups=OFF
  -DFEATURE_libudev=OFF -DFEATURE_libinput=OFF -DFEATURE_tslib=OFF -DFEATURE_mtdev=OFF
  -DFEATURE_linuxfb=OFF -DFEATURE_vnc=OFF -DFEATURE_kms=OFF -DFEATURE_eglfs=OFF -DFEATURE_directfb=OFF
  -DFEATURE_system_libb2=OFF
  # Qt's tools for other build systems and platforms: the launcher is built
  # with CMake, for this machine.
  -DFEATURE_qmake=OFF -DFEATURE_androiddeployqt=OFF
  # evdev stays (as in Debian's build): with none of the input back ends,
  # the input support library is left with no sources, which CMake 3.18's
  # precompiled headers cannot build.
  -DFEATURE_evdev=ON
)
qtwayland_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  # The client side only: the launcher is a Wayland client.
  -DFEATURE_wayland_server=OFF
)
qtkeychain_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_WITH_QT6=ON -DBUILD_TRANSLATIONS=OFF -DBUILD_TEST_APPLICATION=OFF -DBUILD_TESTING=OFF -DLIBSECRET_SUPPORT=ON
)

# The version and a hash of this script (its sources, options and steps)
# and of the build system's packages name the result.
key=$({
  cat "${BASH_SOURCE[0]}"
  printf '%s\n' "${archive_build_root_packages[@]}"
} | sha256sum | cut -c1-12)
prefix=$cache/qt6-base-6.4.2-bullseye-$key

describe() {
  cat <<DESCRIBE
Qt 6.4.2 and QtKeychain 0.15.0, as carried by the launcher

Qt is built from Debian 12 "bookworm"'s source packages, unchanged (with
Debian's own patches applied, as Debian builds them):
$(printf '  %s\n' "${sources[@]}")
QtKeychain from the upstream source (the .orig.tar.gz) of Debian 13
"trixie"'s source package ${keychain_source}, unchanged.
(apt-get source PACKAGE=VERSION, or
https://snapshot.debian.org/package/PACKAGE/VERSION/.) They are built with
Debian 11's GCC 10 and CMake against Debian 11's libraries, by
scripts/build-linux-archive-deps.sh of the launcher's sources.

qt6-base is configured with these options:
$(printf '  %s\n' "${qtbase_options[@]}")
qt6-wayland with these:
$(printf '  %s\n' "${qtwayland_options[@]}")
qtkeychain with these:
$(printf '  %s\n' "${qtkeychain_options[@]}")
DESCRIBE
}

# Inside the build system: configures, builds and installs the three
# sources unpacked in WORK into the prefix.
if [[ ${1:-} == --in-root ]]; then
  work=$2
  cmake_build() {
    local name=$1 source=$2
    shift 2
    echo "== [linux archive deps] configuring $name (log: $work/$name-configure.log)" >&2
    cmake -S "$source" -B "$work/build-$name" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$work/$name-configure.log" 2>&1 || {
      tail -40 "$work/$name-configure.log" >&2
      exit 1
    }
    echo "== [linux archive deps] building $name with $jobs jobs (log: $work/$name-build.log)" >&2
    cmake --build "$work/build-$name" -j "$jobs" >"$work/$name-build.log" 2>&1 || {
      grep -E -A12 'FAILED|error:' "$work/$name-build.log" | head -60 >&2
      exit 1
    }
    cmake --install "$work/build-$name" >"$work/$name-install.log" 2>&1 || {
      tail -40 "$work/$name-install.log" >&2
      exit 1
    }
    # Which installed file came from which source, for the notices (paths
    # inside the prefix, which may be moved).
    mkdir -p "$prefix/share/velkrin-sources"
    sed "s|^$prefix/||" "$work/build-$name/install_manifest.txt" >"$prefix/share/velkrin-sources/$name.files"
  }
  cmake_build qt6-base "$work/source/qt6-base" "${qtbase_options[@]}"
  cmake_build qt6-wayland "$work/source/qt6-wayland" "${qtwayland_options[@]}"
  cmake_build qtkeychain "$work/source/qtkeychain" "${qtkeychain_options[@]}"
  exit 0
fi

case ${1:-} in
  --describe) describe; exit 0 ;;
  --print-prefix) echo "$prefix"; exit 0 ;;
esac
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi

say() { printf '== [linux archive deps] %s\n' "$*" >&2; }
"$root/scripts/ensure-packages.sh" "${archive_deps_packages[@]}" >&2
system=$("$root/scripts/debian-root.sh" --name bullseye-build bullseye "${archive_build_root_packages[@]}" | tail -n 1)
work=$cache/work-linux-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/source" "$prefix"
started=$SECONDS

# The source packages, through a private apt configuration naming the
# mirror the build system was made from (the machine's own): the machine's
# apt sources stay as they are. Each file is checked against the hash in
# the release's signed index.
mirror=$(awk '$1 == "deb" { print $2; exit }' "$system/etc/apt/sources.list")
for suite in bookworm trixie; do
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main"
done >"$work/apt/sources.list"
apt_private=(-o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts=-
  -o Dir::State::Lists="$work/apt/lists" -o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" -qq update >&2
mkdir -p "$prefix/share/velkrin-sources"
for package in "${sources[@]}" "$keychain_source"; do
  name=${package%%=*}
  say "fetching the $package source package"
  mkdir -p "$work/download/$name"
  while read -r uri file _ hash; do
    # QtKeychain: the upstream source alone (see keychain_source above).
    [[ $package != "$keychain_source" || $file == *.orig.tar.* ]] || continue
    /usr/lib/apt/apt-helper -o APT::Sandbox::User=root download-file "${uri//\'/}" "$work/download/$name/$file" "$hash" >&2
  done < <(cd "$work/download/$name" && apt-get "${apt_private[@]}" -qq source --print-uris "$package")
  if [[ $package == "$keychain_source" ]]; then
    mkdir -p "$work/source/$name"
    tar -xzf "$work/download/$name"/*.orig.tar.gz -C "$work/source/$name" --strip-components=1
    cp "$work/source/$name/COPYING" "$prefix/share/velkrin-sources/$name.copyright"
  else
    dpkg-source --no-check -x "$work/download/$name"/*.dsc "$work/source/$name" >/dev/null
    # Debian's copyright file of each, for the notices.
    cp "$work/source/$name/debian/copyright" "$prefix/share/velkrin-sources/$name.copyright"
  fi
  echo "$package" >>"$prefix/share/velkrin-sources/versions.txt"
done
rm -rf "$work/download"

"$root/scripts/in-debian-root.sh" "$system" "$root=/opt/velkrin" "$work=$work" "$prefix=$prefix" -- \
  env VELKRIN_JOBS="$jobs" VELKRIN_DEPS_CACHE="$cache" \
  bash /opt/velkrin/scripts/build-linux-archive-deps.sh --in-root "$work"
describe >"$prefix/share/velkrin-sources/README.txt"
touch "$prefix/.complete"
rm -rf "$work"
say "Qt and QtKeychain for the archive built in $((SECONDS - started)) s: $prefix"
echo "$prefix"
