#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, starts the installed
# launcher under Xvfb with a fresh HOME and checks what it did, then removes
# the package again. Run as root (scripts/test.sh calls it).
#   scripts/test-package.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${display_packages[@]}" xdotool

"$root/scripts/package-deb.sh"
package=$(ls -t "$root"/dist/velkrin-launcher_*.deb | head -1)

echo "== apt-get install $package"
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$package"

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-package.XXXXXX")
# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
cleanup() {
  x_display_stop
  rm -rf "$work"
  if dpkg-query -W -f='${Status}' velkrin-launcher 2>/dev/null | grep -q 'install ok installed'; then
    echo "== apt-get remove velkrin-launcher"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y --purge velkrin-launcher
  fi
}
trap cleanup EXIT
x_display_start 1024x768x24

# A user who has never started the launcher: no configuration folder yet, no
# D-Bus session (so no secret store), and no copy of the languages anywhere
# but in the package.
home=$work/home
mkdir -p "$home"
config=$home/.config/velkrin-launcher

# Starts /usr/bin/velkrin-launcher, waits for its window and closes it as a
# user would (the close writes the settings).
start_and_close() {
  env -u DBUS_SESSION_BUS_ADDRESS -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=xcb \
    /usr/bin/velkrin-launcher >"$work/launcher.log" 2>&1 &
  local launcher=$! window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Launcher Velkrin Build 2215$' | head -1)
  [[ -n $window ]] || { echo "the installed launcher showed no window" >&2; cat "$work/launcher.log" >&2; exit 1; }
  echo "window shown: $(xwininfo -id "$window" | awk -F'"' '/xwininfo/ {print $2}') ($(xwininfo -id "$window" | awk '/geometry/ {print $2}'))"
  sleep 1
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  for _ in $(seq 100); do kill -0 "$launcher" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$launcher" 2>/dev/null; then
    echo "the installed launcher did not close" >&2
    kill "$launcher"
    exit 1
  fi
  wait "$launcher" || true
}

echo "== start the installed launcher (HOME=$home)"
start_and_close
[[ -f $config/Setting.ini ]] || { echo "no Setting.ini in $config" >&2; exit 1; }
[[ $(stat -c %a "$config") == 700 ]] || { echo "$config is not private to the user" >&2; exit 1; }
[[ ! -e /usr/bin/Setting.ini && ! -e /usr/share/velkrin-launcher/Setting.ini ]] ||
  { echo "settings were written beside the program" >&2; exit 1; }
echo "settings written to $config/Setting.ini:"
tr -d '\r' <"$config/Setting.ini" | sed 's/^/  /'
grep -q $'^Language=0\r$' "$config/Setting.ini" || { echo "the first language was not chosen" >&2; exit 1; }

# The remembered language is a list position: position 1 survives a start
# and a close only when both shipped languages are listed.
sed -i 's/^Language=0\r$/Language=1\r/' "$config/Setting.ini"
echo "== start it again with the second language chosen"
start_and_close
grep -q $'^Language=1\r$' "$config/Setting.ini" || { echo "the two shipped languages were not both listed" >&2; exit 1; }
echo "both languages listed: Language=1 kept"
echo "== the installed launcher works"
