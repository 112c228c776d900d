#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, starts the installed
# launcher under Xvfb with a fresh HOME and checks what it did, then removes
# the package again. Run as root (scripts/test.sh calls it).
#   scripts/test-package.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${display_packages[@]}" "${wayland_packages[@]}" "${screen_packages[@]}"

"$root/scripts/package-deb.sh"
# shellcheck disable=SC2012 # the newest by time; the names are CPack's, without blanks
package=$(ls -t "$root"/dist/velkrin-launcher_*.deb | head -1)

echo "== apt-get install $package"
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$package"

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-package.XXXXXX")
# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
# shellcheck source=lib/launcher-window.sh
source "$root/scripts/lib/launcher-window.sh"
cleanup() {
  declare -F wayland_display_stop >/dev/null && wayland_display_stop
  x_display_stop
  rm -rf "$work"
  if dpkg-query -W -f='${Status}' velkrin-launcher 2>/dev/null | grep -q 'install ok installed'; then
    echo "== apt-get remove velkrin-launcher"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y --purge velkrin-launcher
  fi
}
trap cleanup EXIT
x_display_start 1024x768x24

# An ordinary user (the launcher's files under /usr are not theirs to
# write) who has never started the launcher: no configuration folder yet,
# no D-Bus session (so no secret store), and no copy of the languages
# anywhere but in the package. Root could write anywhere and would prove
# nothing about where the launcher writes.
user=${VELKRIN_TEST_USER:-velkrin-test}
if ! id -u "$user" >/dev/null 2>&1; then
  useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" ||
    id -u "$user" >/dev/null
fi
chmod 755 "$work"
home=$work/home
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
chown "$user:" "$home" "$work/runtime"
config=$home/.config/velkrin-launcher
own=$home/.local/share/velkrin-launcher/Language
as_user=(setpriv --reuid="$user" --regid="$user" --init-groups)
player_env=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" LANG=C.UTF-8)

# Starts /usr/bin/velkrin-launcher as the user, waits for its window, runs
# the given steps with the window as $1 (if any), and closes it as a user
# would (the close writes the settings).
start_and_close() {
  local steps=${1:-}
  launcher_start "$work/launcher.log" "${as_user[@]}" "${player_env[@]}" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    /usr/bin/velkrin-launcher
  if [[ -n $steps ]]; then
    sleep 1
    "$steps" "$launcher_window"
  fi
  launcher_close
}

# The value of a key in [main] of the user's Setting.ini.
main_value() { tr -d '\r' <"$config/Setting.ini" | sed -n "/^\[main\]/,/^\[/s/^$1=//p"; }
expect_main() {
  local key=$1 expected=$2 why=$3
  [[ $(main_value "$key") == "$expected" ]] ||
    { echo "$why: $key=$(main_value "$key"), not $expected" >&2; tr -d '\r' <"$config/Setting.ini" >&2; exit 1; }
}

echo "== the package's relations"
dpkg-deb -f "$package" Depends Recommends Suggests
# QtKeychain loads libsecret at run time; without it no Secret Service is
# reached, whichever keyring the desktop runs.
dpkg-deb -f "$package" Depends | grep -qw 'libsecret-1-0' || { echo "the package does not depend on libsecret" >&2; exit 1; }
dpkg-deb -f "$package" Recommends | grep -qw 'qt6-wayland' || { echo "the package does not recommend qt6-wayland" >&2; exit 1; }

echo "== start the installed launcher as the ordinary user $user (HOME=$home)"
start_and_close
[[ -f $config/Setting.ini ]] || { echo "no Setting.ini in $config" >&2; exit 1; }
[[ $(stat -c %a "$config") == 700 ]] || { echo "$config is not private to the user" >&2; exit 1; }
[[ ! -e /usr/bin/Setting.ini && ! -e /usr/share/velkrin-launcher/Setting.ini ]] ||
  { echo "settings were written beside the program" >&2; exit 1; }
echo "settings written to $config/Setting.ini:"
tr -d '\r' <"$config/Setting.ini" | sed 's/^/  /'
expect_main Language 0 "the first language was not chosen"
expect_main LanguageFile English.lng "the first language's file was not remembered"

# Without a remembered file name (as an older launcher leaves Setting.ini)
# the position chooses: position 1 survives a start and a close only when
# both shipped languages are listed.
sed -i -e 's/^Language=0\r$/Language=1\r/' -e '/^LanguageFile=/d' "$config/Setting.ini"
echo "== start it again with the second language chosen by position"
start_and_close
expect_main Language 1 "the two shipped languages were not both listed"
expect_main LanguageFile Russian.lng "the chosen language's file was not remembered"
echo "both languages listed: Language=1 kept, LanguageFile=Russian.lng"

# A translator saves a language with the real editor: the settings tab
# (English now), "Создать файл языка", Ctrl+S, a name typed into the save
# dialog, which starts in the user's own language folder.
save_a_language() {
  local window=$1 editor dialog
  xdotool mousemove --window "$window" 275 10 click 1
  sleep 0.3
  xdotool mousemove --window "$window" 273 136 click 1
  editor=$(timeout 10 xdotool search --sync --onlyvisible --name '^frmLanguageEditor$' | head -1)
  [[ -n $editor ]] || { echo "the language editor did not open" >&2; exit 1; }
  xdotool windowactivate --sync "$editor" key ctrl+s
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Save As$' | head -1)
  [[ -n $dialog ]] || { echo "the editor's save dialog did not open" >&2; exit 1; }
  xdotool windowactivate --sync "$dialog" key --delay 50 ctrl+a
  xdotool type --delay 30 Mine.lng
  xdotool key Return
  for _ in $(seq 50); do [[ -f $own/Mine.lng ]] && break; sleep 0.1; done
}
echo "== save a language with the editor, as the user"
start_and_close save_a_language
[[ -f $own/Mine.lng ]] || { echo "the editor did not save into $own" >&2; find "$home" >&2; exit 1; }
[[ $(stat -c %a "$own") == 700 && $(stat -c %U "$own/Mine.lng") == "$user" ]] ||
  { echo "$own is not the user's own, private folder" >&2; exit 1; }
echo "saved: $own/Mine.lng ($(stat -c %s "$own/Mine.lng") bytes)"

# A translator's German file (UTF-8 after a byte-order mark) beside it: the
# list is Deutsch, English, Mine, Russian, and the remembered Russian.lng is
# found by its name at its new place, not by its old position.
printf '\xef\xbb\xbfDeutsch \xe2\x80\x93 w\xc3\xa4hlen\r\nServer\r\n' >"$own/Deutsch.lng"
chown "$user:" "$own/Deutsch.lng"
echo "== start it with the user's own languages"
start_and_close
expect_main Language 3 "the user's languages were not listed, or the chosen one was not found by its file"
expect_main LanguageFile Russian.lng "the chosen language changed"
echo "the user's languages listed; the chosen one found by its file: Language=3"

# The translator's language chosen, then their folder unreadable for one
# start (a permission changed by hand, a home folder restored from a backup):
# the start lists only the shipped languages, and a close without any choice
# leaves the remembered language as it was, for the next start that can read
# the folder again.
sed -i -e 's/^Language=3\r$/Language=0\r/' -e 's/^LanguageFile=Russian.lng\r$/LanguageFile=Deutsch.lng\r/' \
  "$config/Setting.ini"
chmod 000 "$own"
echo "== start it once with the user's language folder unreadable"
start_and_close
chmod 700 "$own"
expect_main Language 0 "the remembered position was rewritten while the folder could not be read"
expect_main LanguageFile Deutsch.lng "the remembered language was lost while its folder could not be read"
echo "the remembered language kept: LanguageFile=Deutsch.lng"

# A Wayland desktop: the window through Qt's Wayland plugin (qt6-wayland, the
# package's recommendation) on a headless weston. Wayland's own log tells
# that the window got its title, was configured by the compositor and
# showed a picture.
echo "== start it under Wayland (weston, headless)"
# shellcheck source=lib/wayland-display.sh
source "$root/scripts/lib/wayland-display.sh"
wayland_display_start "$work/runtime" "${as_user[@]}"
"${as_user[@]}" "${player_env[@]}" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
  QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 /usr/bin/velkrin-launcher >"$work/wayland.log" 2>&1 &
launcher=$!
shown=0
for _ in $(seq 150); do
  if grep -q 'xdg_toplevel@[0-9]*\.set_title("Launcher Velkrin Build 2215")' "$work/wayland.log" &&
    grep -q 'xdg_surface@[0-9]*\.configure(' "$work/wayland.log" &&
    grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$work/wayland.log"; then
    shown=1
    break
  fi
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.1
done
kill "$launcher" 2>/dev/null || true
wait "$launcher" 2>/dev/null || true
wayland_display_stop
if ((!shown)); then
  echo "the installed launcher showed no window under Wayland:" >&2
  grep -v '^\[' "$work/wayland.log" | tail -20 >&2
  exit 1
fi
echo "window shown under Wayland: titled, configured by weston, drawn"
echo "== the installed launcher works"
