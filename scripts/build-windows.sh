#!/usr/bin/env bash
# Builds the launcher for 64-bit Windows with MinGW-w64 against Qt
# cross-built from Debian's sources, lays it out with its licences and
# notices (checking the executable's hardening and version resource), and
# packs the portable package
#   dist/VelkrinLauncher-<version>-win64.zip
# which a player unzips into any folder and runs (nothing to install).
# scripts/make-installer.sh makes the installer from the same files.
#
#   scripts/build-windows.sh [--tests] [--benchmarks] [--no-package] [BUILD_FOLDER]
#                                               (default: build-windows-release)
#
# --tests also builds the test programs (scripts/test-windows.sh runs them
# under Wine); --benchmarks the benchmark programs (the start-up benchmark
# uses it, with --no-package, which stops after the build). Installs what is missing (as root, through apt-get); Qt is built
# once per machine by scripts/build-windows-deps.sh (about 40 minutes the
# first time). VELKRIN_JOBS sets the parallelism (default: all cores).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tests=OFF
benchmarks=OFF
package=1
while [[ ${1:-} == --* ]]; do
  case $1 in
    --tests) tests=ON ;;
    --benchmarks) benchmarks=ON ;;
    --no-package) package=0 ;;
    *)
      echo "error: unknown option $1" >&2
      exit 2
      ;;
  esac
  shift
done
build=$(realpath -m "${1:-$root/build-windows-release}")
jobs=${VELKRIN_JOBS:-$(nproc)}
started=$SECONDS
say() { printf '== [windows build %3d s] %s\n' "$((SECONDS - started))" "$*"; }

# Every date the build writes (the PE headers that strip rewrites, the zip's
# entries) is the version's day, so the same source makes the same files.
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
SOURCE_DATE_EPOCH=$(release_epoch "$root")
export SOURCE_DATE_EPOCH

# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${windows_build_packages[@]}"
qt=$("$root/scripts/build-windows-deps.sh" | tail -n 1)
say "Qt for Windows: $qt"

toolchain=$root/cmake/mingw-w64-x86_64.cmake
if [[ -f $build/CMakeCache.txt ]] && ! grep -q "^CMAKE_TOOLCHAIN_FILE:.*=$toolchain\$" "$build/CMakeCache.txt"; then
  echo "error: $build holds a build that is not the MinGW cross build; pass another folder" >&2
  exit 2
fi
say "configuring $build"
mkdir -p "$build"
# The preset "windows" of CMakePresets.json (the toolchain, Release, the
# host's Qt tools), with the Qt just found and the parts asked for.
cmake -S "$root" -B "$build" --preset windows \
  -DCMAKE_PREFIX_PATH="$qt" \
  -DVELKRIN_BUILD_TESTS="$tests" -DVELKRIN_BUILD_BENCHMARKS="$benchmarks" >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log" >&2
  exit 1
}
say "building"
cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || {
  grep -E -B2 -A12 'error|FAILED' "$build/build.log" | head -80 >&2
  echo "error: the build failed; the whole log is in $build/build.log" >&2
  exit 1
}
if ((!package)); then
  say "built in $build (no package)"
  exit 0
fi

# --- The package -------------------------------------------------------------
version=$(project_version "$root")
name=VelkrinLauncher-$version-win64
stage=$build/package
rm -rf "$stage"
say "laying out the package"
cmake --install "$build" --prefix "$stage/VelkrinLauncher" --strip >"$build/install.log" 2>&1 || {
  cat "$build/install.log" >&2
  exit 1
}
# The DLLs are installed as files, which --strip leaves alone.
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
"$root/scripts/windows-notices.sh" "$stage/VelkrinLauncher" "$build"
"$root/scripts/check-hardening.sh" "$stage/VelkrinLauncher/velkrin-launcher.exe" --symbols "$build/bin/velkrin-launcher.exe"
"$root/scripts/check-version-resource.sh" "$stage/VelkrinLauncher/velkrin-launcher.exe" "$version"
# The same files make the same zip (and installer) whoever builds them and
# whenever: each file dated the version's day (SOURCE_DATE_EPOCH), the same
# permissions whatever the umask, the files in sorted order (named one by
# one: a folder named would be added in the order the disk lists it).
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
mkdir -p "$root/dist"
zip=$root/dist/$name.zip
rm -f "$zip"
# Info-ZIP's zip without the extra fields (-X: the Unix owner and the change
# time, which no tool can set back) rather than CMake's, which writes them;
# a zip entry's date is a local time, written in UTC as anywhere.
(cd "$stage" && find VelkrinLauncher -type f | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ "$zip")

echo "== $zip ($(du -k "$zip" | cut -f1) KiB):"
(cd "$stage" && find VelkrinLauncher -type f -printf '%10s  %p\n' | sort -k2)
say "done"
