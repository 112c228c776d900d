#!/usr/bin/env bash
# Builds the portable Linux archive, unpacks it into a fresh folder (its
# name with a blank and Russian letters) and starts the launcher from there,
# as root, inside a private Secret Service and a private mount namespace in
# which the system's Qt, QtKeychain and libsecret are hidden
# (scripts/hide-system-qt.sh):
#   - under Xvfb: its window shown, closed as a user would, Setting.ini
#     written beside the executable (the portable layout), started again
#     with the second language chosen and that choice kept (so both
#     languages are listed);
#   - under a headless Wayland compositor (weston): its window shown, seen
#     on the compositor's screen;
# and each time lists every library the process has loaded from outside
# the folder (/proc/PID/maps), which must all be the system's
# (scripts/lib/system-libraries.sh), and checks that Qt, QtKeychain,
# libsecret, the platform plugin, the font and Qt's Russian translation were
# loaded from the folder. scripts/test.sh calls it.
#   scripts/test-linux-archive.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
if [[ ${1:-} != --in-session ]]; then
  "$root/scripts/ensure-packages.sh" "${display_packages[@]}" "${archive_test_packages[@]}"
  "$root/scripts/package-linux-archive.sh"
  # QtKeychain loads libsecret once there is a Secret Service to talk to.
  exec "$root/scripts/with-secret-service.sh" "${BASH_SOURCE[0]}" --in-session
fi

# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
# shellcheck source=lib/system-libraries.sh
source "$root/scripts/lib/system-libraries.sh"
# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
# shellcheck source=lib/launcher-window.sh
source "$root/scripts/lib/launcher-window.sh"
name=velkrin-launcher-$(project_version "$root")-linux-x86_64
archive=$root/dist/$name.tar.gz

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-archive.XXXXXX")
weston_pid=
wayland_pid=
# shellcheck disable=SC2317 # called through the trap
cleanup() {
  local pid
  for pid in "$wayland_pid" "$weston_pid"; do
    [[ -z $pid ]] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  done
  x_display_stop
  rm -rf "$work"
}
trap cleanup EXIT

unpacked="$work/Игры и программы"
mkdir -p "$unpacked"
tar -xzf "$archive" -C "$unpacked"
folder=$unpacked/$name
echo "== $archive unpacked into $unpacked"

# The unpacked launcher with the system's Qt hidden; the process started is
# the launcher itself (env and the namespace's script each run the next in
# their own place). Qt's texts in Russian, so that its Russian translation
# is loaded.
launch=(LANG=ru_RU.UTF-8 "$root/scripts/hide-system-qt.sh" "$folder/velkrin-launcher")

# Lists the libraries the process PID has loaded from outside the folder and
# fails when one is not the system's, or when one of the files after PID
# (paths inside the folder) was not loaded from the folder.
check_maps() {
  local pid=$1 file library soname status=0 mapped outside
  shift
  # The starter the player runs gives its place to the launcher beside it.
  if [[ $(readlink "/proc/$pid/exe") != "$folder/velkrin-launcher.bin" ]]; then
    echo "error: process $pid is not the unpacked launcher: $(readlink "/proc/$pid/exe")" >&2
    return 1
  fi
  mapped=$(sed -n 's|^[^/]*\(/.*\)$|\1|p' "/proc/$pid/maps" | sort -u)
  for file in "$@"; do
    if ! grep -qxF "$folder/$file" <<<"$mapped"; then
      echo "error: $file was not loaded from the folder" >&2
      status=1
    fi
  done
  outside=$(grep -vF "$folder/" <<<"$mapped" | grep -E '\.so(\.[0-9.]+)?$' || true)
  echo "libraries loaded from outside the folder:"
  while IFS= read -r library; do
    [[ -n $library ]] || continue
    # A library is known by its soname (libEGL.so.1 is the file libEGL.so.1.1.0).
    soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    if is_system_library "${soname:-$library}"; then
      echo "  $library (${soname:-no soname})"
    else
      echo "  $library (${soname:-no soname}): error, not one the system must give" >&2
      status=1
    fi
  done <<<"$outside"
  echo "loaded from the folder: $(grep -cF "$folder/" <<<"$mapped") files;" \
    "other files from outside: $(grep -vF "$folder/" <<<"$mapped" | grep -cvE '\.so(\.[0-9.]+)?$')" \
    "(locale data, font caches, the system's fonts)"
  return "$status"
}
from_folder=(
  lib/libQt6Core.so.6 lib/libQt6Gui.so.6 lib/libQt6Widgets.so.6 lib/libqt6keychain.so.1 lib/libsecret-1.so.0
  lib/libstdc++.so.6 fonts/ms_sans_serif.ttf translations/qtbase_ru.qm
)

echo "== under Xvfb"
x_display_start 1024x768x24
launcher_start "$work/xcb.log" env QT_QPA_PLATFORM=xcb "${launch[@]}"
window_size=$(xwininfo -id "$launcher_window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
check_maps "$launcher_pid" "${from_folder[@]}" lib/libQt6XcbQpa.so.6 lib/libxcb.so.1 lib/libXcursor.so.1 \
  plugins/platforms/libqxcb.so
launcher_close
settings=$folder/Setting.ini
[[ -f $settings ]] || { echo "error: no Setting.ini beside the executable" >&2; exit 1; }
[[ ! -e $HOME/.config/velkrin-launcher ]] || { echo "error: the portable launcher wrote to $HOME/.config" >&2; exit 1; }
echo "settings written beside the executable: $settings"
launcher_expect_language "$settings" 0
launcher_choose_language "$settings" 1
echo "== again, with the second language chosen"
launcher_start "$work/xcb.log" env QT_QPA_PLATFORM=xcb "${launch[@]}"
launcher_close
launcher_expect_language "$settings" 1
echo "both languages listed: Language=1 kept"
x_display_stop

echo "== under Wayland (weston, headless)"
# A plain background and no panel, so that the window is all that is drawn
# on the compositor's screen; --debug lets weston-screenshooter read it.
printf '[shell]\nbackground-color=0xff204060\npanel-position=none\n' >"$work/weston.ini"
socket=velkrin-test-$$
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --idle-time=0 --debug \
  --config="$work/weston.ini" --socket="$socket" >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
  sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || { echo "error: weston did not start" >&2; cat "$work/weston.log" >&2; exit 1; }
export WAYLAND_DISPLAY=$socket
env -u DISPLAY QT_QPA_PLATFORM=wayland "${launch[@]}" >"$work/wayland.log" 2>&1 &
wayland_pid=$!
# The window is shown once the screen holds a drawn area at least its size
# under X (Qt may add its own frame).
mkdir -p "$work/shots"
read -r width height <<<"$window_size"
shown=
for _ in $(seq 30); do
  sleep 1
  kill -0 "$wayland_pid" 2>/dev/null || break
  rm -f "$work"/shots/*.png
  (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1) || continue
  shot=$(find "$work/shots" -name '*.png' | head -n 1)
  [[ -n $shot ]] || continue
  read -r drawn_width drawn_height colours < <(convert "$shot" -trim -format '%w %h %k\n' info:)
  if ((drawn_width >= width && drawn_height >= height && drawn_width < 1024 && colours > 8)); then
    shown=1
    break
  fi
done
if [[ -z $shown ]]; then
  echo "error: the launcher showed no window under Wayland" >&2
  cat "$work/wayland.log" >&2
  exit 1
fi
echo "window shown: ${drawn_width}x$drawn_height on the compositor's screen, $colours colours (${width}x$height under X)"
check_maps "$wayland_pid" "${from_folder[@]}" lib/libQt6WaylandClient.so.6 lib/libwayland-client.so.0 \
  plugins/platforms/libqwayland-generic.so plugins/wayland-shell-integration/libxdg-shell.so
kill "$wayland_pid"
wait "$wayland_pid" || true
wayland_pid=
echo "== the portable launcher works from its folder"
