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

# shellcheck source=lib/launcher-window.sh
source "$root/scripts/lib/launcher-window.sh"
# Starts /usr/bin/velkrin-launcher, waits for its window and closes it as a
# user would (the close writes the settings).
start_and_close() {
  launcher_start "$work/launcher.log" \
    env -u DBUS_SESSION_BUS_ADDRESS -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=xcb /usr/bin/velkrin-launcher
  launcher_close
}

echo "== start the installed launcher (HOME=$home)"
start_and_close
[[ -f $config/Setting.ini ]] || { echo "no Setting.ini in $config" >&2; exit 1; }
[[ $(stat -c %a "$config") == 700 ]] || { echo "$config is not private to the user" >&2; exit 1; }
[[ ! -e /usr/bin/Setting.ini && ! -e /usr/share/velkrin-launcher/Setting.ini ]] ||
  { echo "settings were written beside the program" >&2; exit 1; }
echo "settings written to $config/Setting.ini:"
tr -d '\r' <"$config/Setting.ini" | sed 's/^/  /'
launcher_expect_language "$config/Setting.ini" 0

# The remembered language is a list position: position 1 survives a start
# and a close only when both shipped languages are listed.
launcher_choose_language "$config/Setting.ini" 1
echo "== start it again with the second language chosen"
start_and_close
launcher_expect_language "$config/Setting.ini" 1
echo "both languages listed: Language=1 kept"
echo "== the installed launcher works"
