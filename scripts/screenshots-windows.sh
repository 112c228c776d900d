#!/usr/bin/env bash
# Takes the screenshots of the Windows launcher on a scaled screen that the
# README shows beside the Linux ones: the packaged launcher (the zip's
# files) under Wine, with Wine's screen resolution (the prefix's LogPixels)
# at 150 % and at 200 %, on Xvfb with openbox for the frames:
#   docs/main-window-windows-150.png      the main window (Russian texts)
#   docs/language-editor-windows-150.png  the language editor
#   docs/main-window-windows-200.png, docs/language-editor-windows-200.png
#
#   scripts/screenshots-windows.sh [BUILD_FOLDER]   (default: build-windows-release,
#                                                    laid out by scripts/build-windows.sh)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows-release}")
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${wine_packages[@]}" "${display_packages[@]}" "${screen_packages[@]}"
stage=$build/package/VelkrinLauncher
[[ -f $stage/velkrin-launcher.exe ]] || {
  echo "error: no laid-out launcher in $build (run scripts/build-windows.sh first)" >&2
  exit 1
}

# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
# shellcheck source=lib/wine-env.sh
source "$root/scripts/lib/wine-env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-screenshots-windows.XXXXXX")
# shellcheck disable=SC2317 # called through the trap
cleanup() {
  wine_env_stop
  x_display_stop
  rm -rf "$work"
}
trap cleanup EXIT
x_display_start 2000x1800x24
wine_env_start "$work"
wine_env_boot

launcher=$work/VelkrinLauncher
cp -r "$stage" "$launcher"
mkdir -p "$root/docs"
for percent in 150 200; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((96 * percent / 100)) /f >/dev/null
  # The Russian texts (the second language listed).
  printf '[main]\r\nFolderPath=C:\\games\\Velkrin\r\nSaveRunOptions=1\r\nLanguage=1\r\n' >"$launcher/Setting.ini"
  (cd "$launcher" && wine velkrin-launcher.exe >/dev/null 2>&1) &
  started=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Launcher Velkrin Build 2215$' | head -n 1)
  sleep 2
  x_display_shoot "$window" "$root/docs/main-window-windows-$percent.png"
  # The Settings tab, then "Создать языковой файл" on it (the places of
  # the unscaled window, scaled).
  x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
  xdotool mousemove $((x + 265 * percent / 100)) $((y + 10 * percent / 100)) click 1
  sleep 1
  xdotool mousemove $((x + 273 * percent / 100)) $((y + 140 * percent / 100)) click 1
  editor=$(timeout 30 xdotool search --sync --onlyvisible --name '^frmLanguageEditor$' | head -n 1)
  # The pointer away from the editor's fields (no hover frame in the picture).
  xdotool mousemove 1990 1790
  sleep 2
  x_display_shoot "$editor" "$root/docs/language-editor-windows-$percent.png"
  wineserver -k
  wait "$started" || true
done
