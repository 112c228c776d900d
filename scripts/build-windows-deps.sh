#!/usr/bin/env bash
# Cross-builds Qt for 64-bit Windows (MinGW-w64) once per machine, from
# Debian's own qt6-base source package, the same version as the host Qt.
#
#   scripts/build-windows-deps.sh                 prints the Qt prefix on its last line
#   scripts/build-windows-deps.sh --print-prefix  only prints where it is or would be
#   scripts/build-windows-deps.sh --describe      prints where the source comes from, the
#                                                 change applied to it and the options (for
#                                                 the notices that ship with Qt's DLLs)
#
# The result is kept outside the clone, in
#   ${VELKRIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkrin-launcher}/
# in a folder named after the version and a hash of the build options, so a
# later run (or another clone) pays nothing and a change of options builds
# anew. Only Qt Core, Gui, Widgets, Test, the windows platform plugin and the
# Windows styles are built, without the parts of them the launcher and its
# tests do not use (scripts/lib/qt-unused-features.sh).
# About 40 minutes on two cores; VELKRIN_JOBS sets the parallelism.
set -euo pipefail
# Qt is kept whole in its own cache: its objects stay out of the compiler
# cache the test command may have set up.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VELKRIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkrin-launcher}
jobs=${VELKRIN_JOBS:-$(nproc)}
qt_version=6.4.2+dfsg-10

say() { printf '== [windows deps] %s\n' "$*" >&2; }

# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
# shellcheck source=lib/debian-mirror.sh
source "$root/scripts/lib/debian-mirror.sh"
# shellcheck source=lib/qt-unused-features.sh
source "$root/scripts/lib/qt-unused-features.sh"
"$root/scripts/ensure-packages.sh" "${windows_deps_packages[@]}" >&2

# The compilers and the options Qt is built with. Any change here changes
# the cache key below, and so builds Qt anew.
toolchain='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)'
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  # Not used by the launcher.
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
  -DINPUT_opengl=no -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_freetype=OFF -DFEATURE_sessionmanager=OFF
  # Debian's source leaves out wintab.h; with OpenGL off, the windows
  # plugin's dynamic GL loader must go too.
  -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF
  # Nothing from the host system but Qt's own tools.
  -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  "${qt_unused_features[@]}"
)
# Qt 6.4's Gui has its DirectWrite font database only with Direct2D, which
# the launcher does not need (it is off above), while the windows plugin
# refers to that database whenever DirectWrite 3 is there: a link error. The
# plugin is made to ask for both, as Gui does. (The default font database,
# the one the launcher uses, is the GDI one either way.)
patch_plugin='s/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/'
key=$(printf '%s\n' "$qt_version" "$toolchain" "${options[@]}" "$patch_plugin" | sha256sum | cut -c1-12)
prefix=$cache/qt6-base-${qt_version%%+*}-mingw64-$key
if [[ ${1:-} == --describe ]]; then
  cat <<DESCRIBE
Qt ${qt_version%%+*} for 64-bit Windows, as shipped with the launcher

Source: Debian's source package qt6-base, version $qt_version (Debian 12
"bookworm"; apt-get source qt6-base=$qt_version, or
https://snapshot.debian.org/package/qt6-base/${qt_version//+/%2B}/).

One change is applied to the source before it is built: in
src/plugins/platforms/windows/qwindowsintegration.cpp every line
"#if QT_CONFIG(directwrite3)" becomes
"#if QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)", by the sed expression
  $patch_plugin
Qt 6.4's Gui has its DirectWrite font database only with Direct2D, which is
not built, while the windows plugin refers to that database whenever
DirectWrite 3 is there; the plugin is made to ask for both, as Gui does.

It is configured with CMake and built with Debian's MinGW-w64 (GCC 12, the
POSIX thread model), with this toolchain file:

$toolchain

and these options:

$(printf '  %s
' "${options[@]}")
DESCRIBE
  exit 0
fi
if [[ ${1:-} == --print-prefix ]]; then
  echo "$prefix"
  exit 0
fi

# The Qt last built is also reached as qt6-windows in the cache, where the
# preset "windows" of CMakePresets.json (an IDE's build) looks for it.
link_current() { ln -sfn "$(basename "$prefix")" "$cache/qt6-windows"; }

# One build at a time: a second run (the test command starts this build in
# the background and its Windows stage asks for it again) waits for the
# first and then finds its result.
mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9

if [[ -f $prefix/.complete ]]; then
  link_current
  echo "$prefix"
  exit 0
fi

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/source"
started=$SECONDS

# The source package, through a private apt configuration: the machine's own
# apt sources stay as they are.
say "fetching the qt6-base $qt_version source package"
mirror=$(debian_mirror)
[[ -n $mirror ]] || { echo "error: no Debian mirror among this machine's apt sources" >&2; exit 1; }
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" >"$work/apt/sources.list"
apt_private=(-o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts=-
  -o Dir::State::Lists="$work/apt/lists" -o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" -qq update >&2
(cd "$work/source" && apt-get "${apt_private[@]}" -qq source --download-only "qt6-base=$qt_version" >&2)
(cd "$work/source" && dpkg-source --no-check -x ./*.dsc qtbase >/dev/null)
sed -i "$patch_plugin" "$work/source/qtbase/src/plugins/platforms/windows/qwindowsintegration.cpp"

printf '%s\n' "$toolchain" >"$work/toolchain.cmake"
say "configuring (log: $work/configure.log)"
cmake -S "$work/source/qtbase" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${options[@]}" >"$work/configure.log" 2>&1 || {
  tail -40 "$work/configure.log" >&2
  exit 1
}
say "building with $jobs jobs (log: $work/build.log)"
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || {
  grep -E -A12 'FAILED|error:' "$work/build.log" | head -60 >&2
  exit 1
}
cmake --install "$work/build" >"$work/install.log" 2>&1 || {
  tail -40 "$work/install.log" >&2
  exit 1
}
touch "$prefix/.complete"
link_current
rm -rf "$work"
say "Qt for Windows built in $((SECONDS - started)) s: $prefix"
echo "$prefix"
