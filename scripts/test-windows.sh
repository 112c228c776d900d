#!/usr/bin/env bash
# Builds the launcher for 64-bit Windows (scripts/build-windows.sh: MinGW-w64
# and Qt cross-built from Debian's sources) with its tests, and proves it
# under Wine, on an X display (Xvfb), in a fresh Wine prefix with a Russian
# locale (ANSI code page 1251, OEM code page 866):
#   1. the test programs: the Qt-free library, the windows (tests/ui,
#      tests/platform/qt), and the real window with the shell's start, Wine's
#      credential store and the command interpreter (tests/windows);
#   2. the settings file against Wine's own profile functions (a table);
#   3. the windows on a screen scaled to 150 % and 200 % by Wine's screen
#      resolution: every caption fits, no two controls overlap; the shipped
#      languages in a German locale (code pages 1252 and 850); a Windows set
#      to UTF-8 (code pages 65001 and 65001, Wine's hi_IN.UTF-8);
#   4. the package itself: unzipped into a fresh folder and started, with no
#      Qt or runtime anywhere else, against a stand-in game whose command
#      line it records; a screenshot of its window;
#   5. the installer made from the same files (scripts/test-installer.sh):
#      silent install, upgrade and uninstall, its entry and shortcut.
#
#   scripts/test-windows.sh [BUILD_FOLDER]     (default: build-windows)
#
# VELKRIN_SESSION_OUT, when set, receives the Setting.ini of the session test
# (scripts/test.sh compares it with the Linux build's). VELKRIN_SCREENSHOT
# names a file for the screenshot of the packaged launcher (default: none).
# VELKRIN_JOBS sets the build's and ctest's parallelism (default 2).
set -euo pipefail

started=$SECONDS
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
jobs=${VELKRIN_JOBS:-2}

say() { printf '== [%3d s] %s\n' "$((SECONDS - started))" "$*"; }

# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${wine_packages[@]}" "${display_packages[@]}" "${installer_packages[@]}" "${windows_test_packages[@]}"

# --- Build -----------------------------------------------------------------
# The benchmarks too: the test command runs them once (scripts/test-benchmarks.sh).
VELKRIN_JOBS=$jobs "$root/scripts/build-windows.sh" --tests --benchmarks "$build"
qt=$("$root/scripts/build-windows-deps.sh" | tail -n 1)
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
version=$(project_version "$root")
zip=$root/dist/VelkrinLauncher-$version-win64.zip

# --- Wine on a display ---------------------------------------------------------
# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
# shellcheck source=lib/wine-env.sh
source "$root/scripts/lib/wine-env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-wine.XXXXXX")

# shellcheck disable=SC2317 # called through the trap
cleanup() {
  wine_env_stop
  # The display first: a plain wait would wait for the X server too.
  x_display_stop
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

x_display_start 1280x1024x24 --no-window-manager
wine_env_start "$work"
say "creating a Wine prefix in $WINEPREFIX"
wine_env_boot

# --- 1. The test programs ------------------------------------------------------
# They find Qt's DLLs and the MinGW runtime through WINEPATH (Windows paths:
# Wine shows the Linux root as drive Z:).
test_path="$(windows_path "$qt/bin");$(windows_path /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(windows_path /usr/x86_64-w64-mingw32/lib)"
say "running the tests under Wine"
# ctest's own lines for tests that start or pass are left out here (the whole
# output goes to BUILD_FOLDER/ctest.log); failures, their output and the
# summary are shown.
#
# Each test is one Wine process (a GoogleTest program runs once with all its
# cases), and now and then Wine fails to start one at all (it ends at once,
# before the program prints a word). A failed test therefore gets one second
# run; its first failure stays in the output, with the first run's failures
# from the window tests' logs (kept as qtest-logs/NAME-first-run.txt, since
# the second run writes NAME.txt again), and the tests that needed the second
# run are named after the summary, so a test that really flickers is seen.
failed_list=$build/Testing/Temporary/LastTestsFailed.log
run_tests() {
  WINEPATH=$test_path QT_PLUGIN_PATH="$qt/plugins" \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 "$@" 2>&1 |
    tee -a "$build/ctest.log" |
    grep -v -E '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$'
  return "${PIPESTATUS[0]}"
}
# The failed window tests' logs (QtTest's console output is lost under Wine).
show_failures() {
  local suffix=$1 name
  while IFS=: read -r _ name; do
    if [[ -f $build/qtest-logs/$name$suffix.txt ]]; then
      grep -a -E -A4 '^(FAIL!|QFATAL)' "$build/qtest-logs/$name$suffix.txt" || true
    fi
  done <"$failed_list"
}
: >"$build/ctest.log"
rm -f "$build"/qtest-logs/*-first-run.txt
set +e
run_tests
status=$?
set -e
if ((status != 0)) && [[ -f $failed_list ]]; then
  failed_first=$(cat "$failed_list")
  while IFS=: read -r _ name; do
    if [[ -f $build/qtest-logs/$name.txt ]]; then
      cp "$build/qtest-logs/$name.txt" "$build/qtest-logs/$name-first-run.txt"
    fi
  done <"$failed_list"
  show_failures -first-run
  say "the tests that failed, once more"
  set +e
  run_tests --rerun-failed
  status=$?
  set -e
  if ((status == 0)); then
    echo "passed on the second run:"
    sed -E 's/^[0-9]+:/  /' <<<"$failed_first"
  else
    show_failures ""
  fi
fi

# --- 2. The settings file against Wine's profile functions ---------------------
say "settings file against Wine's profile functions"
WINEPATH=$test_path wine "$build/bin/test_windows.exe" --gtest_filter='ProfileDifferential.*' 2>&1 |
  sed -n '/^Profile differential/,/^\[/{/^\[/!p}' || true

# --- 3. A scaled screen ------------------------------------------------------------
# Wine's screen resolution (the prefix's LogPixels) at 150 % and 200 %, as
# Windows gives it: the caption test and the layout test (every caption
# fits, no two controls overlap) on the windows platform.
for percent in 150 200; do
  say "the windows on a screen at $percent %"
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * percent / 100)) /f >/dev/null
  # Both at once (each is one Wine process); of the layout test, the part
  # that is not the same at every scale: places, overlaps and captions.
  programs=(test_scaled_captions test_main_window_layout)
  functions=("" layoutInEachLanguage)
  test_pids=()
  for index in 0 1; do
    # shellcheck disable=SC2086 # no function named: all of them
    WINEPATH=$test_path QT_PLUGIN_PATH="$qt/plugins" QT_QPA_PLATFORM=windows       VELKRIN_SCREEN_SCALE=$((percent / 100)).$((percent % 100 / 10)) wine "$build/bin/${programs[index]}.exe"       ${functions[index]} -o "$build/qtest-logs/${programs[index]}-$percent.txt,txt" >/dev/null 2>&1 &
    test_pids+=($!)
  done
  for index in 0 1; do
    log=$build/qtest-logs/${programs[index]}-$percent.txt
    if wait "${test_pids[index]}"; then
      echo "${programs[index]} at $percent %: $(grep -a -E '^Totals:' "$log")"
    else
      echo "FAIL: ${programs[index]} at $percent %:" >&2
      grep -a -E -A4 '^(FAIL!|QFATAL)' "$log" >&2 || cat "$log" >&2
      status=1
    fi
  done
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null

# --- 3b. A player whose Windows is not Russian ------------------------------------
# Wine takes a program's code pages from its C library locale: German gives
# ANSI 1252 and OEM 850, as on a German Windows. The shipped languages are
# listed and applied in their own letters there too (Russian.lng is UTF-8
# after a byte order mark; English.lng is ASCII).
say "the shipped languages on a German Windows (code pages 1252 and 850)"
mkdir -p "$work/locale-de"
localedef -c -i de_DE -f UTF-8 "$work/locale-de/de_DE.UTF-8" >/dev/null 2>&1 || true
german=(env LOCPATH="$work/locale-de" LC_ALL=de_DE.UTF-8)
# The test that checks the ANSI code page, told to expect 1252: the German
# locale really reached the programs.
if ! WINEPATH=$test_path VELKRIN_ANSI_CODE_PAGE=1252 "${german[@]}" wine "$build/bin/test_windows.exe" \
  --gtest_filter=WindowsCodePage.TestsRunWithTheIntendedAnsiCodePage >"$work/german-code-page.txt" 2>&1; then
  echo "FAIL: Wine in the German locale does not have the ANSI code page 1252:" >&2
  grep -a -E 'Failure|Which is|Expected' "$work/german-code-page.txt" >&2 || cat "$work/german-code-page.txt" >&2
  status=1
fi
log=$build/qtest-logs/test_main_window_languages-german.txt
if WINEPATH=$test_path QT_PLUGIN_PATH="$qt/plugins" QT_QPA_PLATFORM=windows "${german[@]}" \
  wine "$build/bin/test_main_window_languages.exe" shippedLanguagesAreListedAndApplied \
  theShippedFilesAreWhatTheProgramWrites -o "$log,txt" >/dev/null 2>&1; then
  echo "ANSI code page 1252: $(grep -a -E '^Totals:' "$log")"
else
  echo "FAIL: the shipped languages on a German Windows:" >&2
  grep -a -E -A4 '^(FAIL!|QFATAL)' "$log" >&2 || cat "$log" >&2
  status=1
fi

# A portable folder carried from a Russian Windows (a Setting.ini in 1251 that
# names a Cyrillic language file) is left byte for byte as it was when the
# player changes nothing.
log=$build/qtest-logs/test_main_window_settings-german.txt
if WINEPATH=$test_path QT_PLUGIN_PATH="$qt/plugins" QT_QPA_PLATFORM=windows "${german[@]}" \
  wine "$build/bin/test_main_window_settings.exe" aFileFromAnotherCodePageKeepsItsBytes \
  -o "$log,txt" >/dev/null 2>&1; then
  echo "a Setting.ini from a 1251 system on a 1252 one: $(grep -a -E '^Totals:' "$log")"
else
  echo "FAIL: a Setting.ini from a 1251 system on a German Windows:" >&2
  grep -a -E -A4 '^(FAIL!|QFATAL)' "$log" >&2 || cat "$log" >&2
  status=1
fi

# --- 3c. A Windows set to UTF-8 ------------------------------------------------------
# Windows' "Use Unicode UTF-8 for worldwide language support" makes the ANSI
# and OEM code pages 65001; Wine gives both in hi_IN.UTF-8 (a locale with no
# code page of its own). There the game's command line with Cyrillic and
# Greek, Setting.ini, a language file and Unpack.bat run through the command
# interpreter (tests/windows/Utf8SystemTest.cpp, skipped in other runs), the
# calls' rules (Win32CallsTest.cpp), and the shipped languages in the window.
say "a Windows set to UTF-8 (code pages 65001 and 65001)"
mkdir -p "$work/locale-hi"
localedef -c -i hi_IN -f UTF-8 "$work/locale-hi/hi_IN.UTF-8" >/dev/null 2>&1 || true
utf8=(env LOCPATH="$work/locale-hi" LC_ALL=hi_IN.UTF-8)
if WINEPATH=$test_path VELKRIN_ANSI_CODE_PAGE=65001 "${utf8[@]}" wine "$build/bin/test_windows.exe" \
  --gtest_filter='WindowsCodePage.TestsRunWithTheIntendedAnsiCodePage:Utf8System.*:Win32Calls.*:Credentials.*' \
  >"$work/utf8.txt" 2>&1 && ! grep -a -q '^\[  SKIPPED \]' "$work/utf8.txt"; then
  echo "code pages 65001 / 65001: $(grep -a -E '^\[  PASSED  \]' "$work/utf8.txt")"
else
  echo "FAIL: the launcher on a Windows set to UTF-8:" >&2
  grep -a -E 'Failure|Which is|Expected|SKIPPED|Skipped|Windows refuses' "$work/utf8.txt" >&2 || cat "$work/utf8.txt" >&2
  status=1
fi
log=$build/qtest-logs/test_main_window_languages-utf8.txt
if WINEPATH=$test_path QT_PLUGIN_PATH="$qt/plugins" QT_QPA_PLATFORM=windows "${utf8[@]}" \
  wine "$build/bin/test_main_window_languages.exe" shippedLanguagesAreListedAndApplied \
  theShippedFilesAreWhatTheProgramWrites -o "$log,txt" >/dev/null 2>&1; then
  echo "code pages 65001 / 65001: $(grep -a -E '^Totals:' "$log")"
else
  echo "FAIL: the shipped languages on a Windows set to UTF-8:" >&2
  grep -a -E -A4 '^(FAIL!|QFATAL)' "$log" >&2 || cat "$log" >&2
  status=1
fi

# --- 4. The package ---------------------------------------------------------------
say "the package: $zip"
unzip -q "$zip" -d "$work/Программы"
launcher=$work/Программы/VelkrinLauncher
game=$work/Игры/Velkrin
mkdir -p "$game"
cp "$build/bin/velkrin_start_probe.exe" "$game/xr_3da.exe"
# A player's settings: the game folder, English, and a Russian player name
# (the file is Windows-1251).
game_windows=$(windows_path "$game")
printf '[main]\r\nFolderPath=%s\r\nSaveRunOptions=1\r\nLanguage=1\r\n[ServerOptions]\r\nPlayerName=Игрок Ёж\r\n' \
  "$game_windows" | iconv -f UTF-8 -t CP1251 >"$launcher/Setting.ini"

package_status=0
(cd "$launcher" && env -u WINEPATH -u QT_PLUGIN_PATH wine velkrin-launcher.exe >"$work/launcher.log" 2>&1) &
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Launcher Velkrin Build 2215$' | head -n 1) || true
if [[ -z $window ]]; then
  echo "FAIL: the packaged launcher showed no window titled \"Launcher Velkrin Build 2215\"" >&2
  cat "$work/launcher.log" >&2
  package_status=1
else
  sleep 2
  echo "the packaged launcher's window: $(xwininfo -id "$window" | grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')"
  if [[ -n ${VELKRIN_SCREENSHOT:-} ]]; then
    import -window root -crop "$(xwininfo -id "$window" | awk '/Width/{w=$2}/Height/{h=$2}/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{printf "%dx%d+%d+%d", w, h, x, y}')" \
      "$VELKRIN_SCREENSHOT"
    echo "screenshot: $VELKRIN_SCREENSHOT"
  fi
  # The server tab's run button, by keyboard: the first Tab enters the tab's
  # first edit, five more reach the button in the tab's order.
  xdotool windowfocus --sync "$window" key --delay 100 Tab Tab Tab Tab Tab Tab space
  for _ in $(seq 300); do [[ -f $game/started.txt ]] && break; sleep 0.1; done
  expected="-noprefetch-ltx user_net.ltx -external -nocache -start Server(mp_exp_bath/Deathmatch/hname=ferolt//maxplayers=8/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/estime=9:0/etimef=1.0) client(localhost/name=Игрок Ёж)"
  if [[ ! -f $game/started.txt ]]; then
    echo "FAIL: the packaged launcher did not start the game" >&2
    package_status=1
  elif [[ $(sed -n 2p "$game/started.txt") != "$expected" ]]; then
    echo "FAIL: the game got: $(sed -n 2p "$game/started.txt")" >&2
    echo "              not: $expected" >&2
    package_status=1
  else
    echo "the packaged launcher started the game in $(sed -n 1p "$game/started.txt") with: $expected"
  fi
  # Closing the window writes the settings beside the executable. The player
  # comes back to the launcher once the game has ended, with a click on its
  # window (on the heading, which does nothing else): the game was the
  # active program, and on this display without a window manager Wine makes
  # the launcher's window active again only on a click, not on the keyboard
  # focus alone; a click before the game has ended can be undone by its end.
  for _ in $(seq 100); do pgrep -f 'xr_3da[.]exe' >/dev/null || break; sleep 0.1; done
  xdotool mousemove --window "$window" 60 34 click 1
  sleep 0.5
  xdotool windowfocus --sync "$window" key alt+F4
  for _ in $(seq 100); do xdotool search --onlyvisible --name '^Launcher Velkrin Build 2215$' >/dev/null || break; sleep 0.1; done
  if grep -q '^\[ClientOptions\]' "$launcher/Setting.ini" 2>/dev/null; then
    echo "the packaged launcher wrote its Setting.ini on close"
  else
    echo "FAIL: the packaged launcher did not write its settings on close" >&2
    package_status=1
  fi
fi
wineserver -k >/dev/null 2>&1 || true
((package_status == 0)) || status=1

# --- 5. The installer ---------------------------------------------------------------
# Made from the same files as the package, proven in the same prefix.
"$root/scripts/test-installer.sh" "$build" || status=1

say "done in $((SECONDS - started)) s"
exit "$status"
