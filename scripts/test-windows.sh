#!/usr/bin/env bash
# Cross-builds the Qt-free base library and its GoogleTest programs for
# 64-bit Windows with MinGW-w64 and runs them under Wine.
#
#   scripts/test-windows.sh [BUILD_FOLDER]     (default: build-windows)
#
# Installs what is missing (as root, through apt-get), configures and builds
# in BUILD_FOLDER, then runs ctest with a fresh Wine prefix in a temporary
# folder, without a display, in a Russian locale (ANSI code page 1251). The
# prefix is removed afterwards. Exits non-zero when anything fails.
# VELKRIN_JOBS sets the build's and ctest's parallelism (default 2).
set -euo pipefail

started=$SECONDS
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
jobs=${VELKRIN_JOBS:-2}

say() { printf '== [%3d s] %s\n' "$((SECONDS - started))" "$*"; }

# --- Packages --------------------------------------------------------------
# The cross compiler and Wine, and what the build needs besides: CMake, Ninja,
# GoogleTest's sources (built with the cross compiler) and the locale sources
# for the Russian locale.
missing=()
for package in g++-mingw-w64-x86-64 wine64 wine cmake ninja-build googletest locales; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
  say "installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# --- Build -----------------------------------------------------------------
toolchain=$root/cmake/mingw-w64-x86_64.cmake
if [[ -f $build/CMakeCache.txt ]] && ! grep -q "^CMAKE_TOOLCHAIN_FILE:.*=$toolchain\$" "$build/CMakeCache.txt"; then
  echo "error: $build holds a build that is not the MinGW cross build; pass another folder" >&2
  exit 2
fi
say "configuring $build"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release \
  -DVELKRIN_BASE_ONLY=ON >"$build.configure.log" 2>&1 || {
  cat "$build.configure.log" >&2
  exit 1
}
rm -f "$build.configure.log"
say "building"
cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 || {
  grep -E -B2 -A12 'error|FAILED' "$build/build.log" | head -80 >&2
  echo "error: the build failed; the whole log is in $build/build.log" >&2
  exit 1
}

# --- Wine ------------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-wine.XXXXXX")
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# shellcheck disable=SC2317 # called through the trap
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Wine takes its ANSI code page from the C library's locale: LC_ALL=ru_RU.UTF-8
# gives 1251. The locale must exist for Russian file names to work (without
# it Wine still reads the code page from LC_ALL, but converts file names to
# ASCII and fails on Russian ones), so it is built into the temporary folder
# when the system lacks it.
russian=(LC_ALL=ru_RU.UTF-8)
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  mkdir -p "$work/locale"
  localedef -c -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >/dev/null 2>&1 || true
  russian+=(LOCPATH="$work/locale")
fi

say "creating a Wine prefix in $WINEPREFIX"
mkdir -p "$WINEPREFIX"
# One server for the whole run, started first: each test program then starts
# in a fraction of a second.
wineserver -p
env "${russian[@]}" wine wineboot -i >"$work/wineboot.log" 2>&1 || {
  cat "$work/wineboot.log" >&2
  exit 1
}

say "running the tests under Wine"
# ctest's own lines for tests that start or pass are left out here (the whole
# output goes to BUILD_FOLDER/ctest.log); failures, their output and the
# summary are shown.
set +e
env "${russian[@]}" ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 180 2>&1 |
  tee "$build/ctest.log" |
  grep -v -E '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$'
status=${PIPESTATUS[0]}
set -e

# The settings file against Wine's own profile functions: its table (ctest
# shows a passing test's output only when asked).
say "settings file against Wine's profile functions"
env "${russian[@]}" ctest --test-dir "$build" -R '^ProfileDifferential\.' --verbose 2>&1 |
  sed -n 's/^[0-9]*: //; /^Profile differential/,/^\[/{/^\[/!p}' || true

# Debian has no Qt built for MinGW, so the windows cannot be linked for
# Windows here; their Windows branches are at least compiled (syntax and
# types) against Qt's headers with the Windows compiler.
say "the windows' Windows branches against Qt's headers"
qt=/usr/include/x86_64-linux-gnu/qt6
# QtKeychain's headers, without the rest of /usr/include.
mkdir -p "$work/include"
ln -sfn /usr/include/qt6keychain "$work/include/qt6keychain"
for source in src/platform/QtDialogs.cpp src/app/Appearance.cpp src/app/TfrmMain.cpp src/app/LauncherStartup.cpp \
  src/language/TfrmLanguageEditor.cpp src/platform/KeychainSecretStore.cpp; do
  if [[ -d $qt ]] && ! x86_64-w64-mingw32-g++-posix -std=c++20 -fsyntax-only -w -DUNICODE -D_UNICODE -DNOMINMAX \
    -DWIN32_LEAN_AND_MEAN -I"$root/src" -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" \
    -I"$work/include" "$root/$source"; then
    echo "error: $source does not compile for Windows" >&2
    status=1
  fi
done

say "done in $((SECONDS - started)) s"
exit "$status"
