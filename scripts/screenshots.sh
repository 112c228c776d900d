#!/usr/bin/env bash
# Starts the real launcher under Xvfb (with the openbox window manager, so
# the windows have their title bars) and takes the screenshots the README
# shows, at 100 % and at 200 % (QT_SCALE_FACTOR=2, files ending in -200):
#   docs/main-window.png          the main window with the Russian texts
#   docs/main-window-english.png  the main window in English
#   docs/language-editor.png      the language editor window
# Usage: scripts/screenshots.sh [BUILD_FOLDER [SUFFIX]]
#   BUILD_FOLDER  default: build (configured as RelWithDebInfo when new)
#   SUFFIX        added to every file name, e.g. "-before"
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
suffix=${2:-}
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}" "${display_packages[@]}" "${screen_packages[@]}"

if [[ -f $build/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$build" >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target velkrin-launcher

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-screenshots.XXXXXXXX")
# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
cleanup() {
  x_display_stop
  rm -rf "$work"
}
trap cleanup EXIT
x_display_start 2000x1800x24
# No D-Bus session: the launcher finds no secret store and goes on without it.
unset DBUS_SESSION_BUS_ADDRESS

# A copy of the launcher with its languages and fonts, and a settings file
# that picks the language (0 = English, 1 = Russian: the files are listed by
# name).
prepare() {
  local folder=$work/$1
  mkdir -p "$folder"
  cp -r "$build/bin/velkrin-launcher" "$build/bin/Language" "$build/bin/fonts" "$folder/"
  printf '[main]\r\nFolderPath=C:\\games\\Velkrin\r\nSaveRunOptions=1\r\nLanguage=%s\r\n' "$2" >"$folder/Setting.ini"
  echo "$folder"
}

start() {
  QT_SCALE_FACTOR=$scale "$1/velkrin-launcher" >/dev/null 2>&1 &
  launcher=$!
  window=$(xdotool search --sync --onlyvisible --name 'Launcher Velkrin Build 2215' | head -1)
}

stop() {
  kill "$launcher" 2>/dev/null || true
  wait "$launcher" 2>/dev/null || true
}

# The window with its frame.
shoot() {
  sleep 1
  x_display_shoot "$1" "$2"
}

mkdir -p "$root/docs"

for scale in 1 2; do
  name_scale=
  [[ $scale == 1 ]] || name_scale=-${scale}00

  folder=$(prepare "russian$scale" 1)
  start "$folder"
  shoot "$window" "$root/docs/main-window$name_scale$suffix.png"
  stop

  folder=$(prepare "english$scale" 0)
  start "$folder"
  shoot "$window" "$root/docs/main-window-english$name_scale$suffix.png"
  # The Settings tab, then "Create language file" on it.
  X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
  xdotool mousemove $((X + 265 * scale)) $((Y + 10 * scale)) click 1
  sleep 0.5
  xdotool mousemove $((X + 273 * scale)) $((Y + 140 * scale)) click 1
  editor=$(timeout 20 xdotool search --sync --onlyvisible --name '^frmLanguageEditor$' | head -1)
  shoot "$editor" "$root/docs/language-editor$name_scale$suffix.png"
  stop
done
