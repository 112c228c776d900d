#!/bin/sh
# Inside a Debian system (scripts/test-debian-systems.sh runs it there
# through scripts/in-debian-root.sh): installs the Debian package PACKAGE
# with apt from the system's own archive, with Qt's Wayland plugin it
# recommends, then starts it as a new ordinary user under X (DISPLAY; the
# caller closes the window as a user would, and the close must leave the
# user's Setting.ini) and under Wayland (WAYLAND_DISPLAY, whose socket the
# caller put in /tmp/player-runtime; the window must be configured and
# drawn).
#
#   package-in-root.sh PACKAGE
set -eu
package=$1
echo "== apt-get install $package qt6-wayland"
export DEBIAN_FRONTEND=noninteractive
apt-get -qq update
apt-get install -y --no-install-recommends "$package" qt6-wayland
dpkg-query -W velkrin-launcher

useradd --create-home --shell /bin/sh player
mkdir -p /tmp/player-runtime
chown player: /tmp/player-runtime
chmod 700 /tmp/player-runtime
home=/home/player
set -- setpriv --reuid=player --regid=player --init-groups env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
  XDG_RUNTIME_DIR=/tmp/player-runtime

echo "== the installed launcher as the ordinary user player, under X"
"$@" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb /opt/velkrin-test/desktop-session.sh /usr/bin/velkrin-launcher
if [ ! -f "$home/.config/velkrin-launcher/Setting.ini" ]; then
  echo "error: no Setting.ini in $home/.config/velkrin-launcher" >&2
  exit 1
fi
echo "settings written to $home/.config/velkrin-launcher/Setting.ini"

echo "== under Wayland"
"$@" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
  /opt/velkrin-test/desktop-session.sh /usr/bin/velkrin-launcher >/tmp/wayland.log 2>&1 &
session=$!
shown=0
# Wayland's log names objects xdg_toplevel#15 (newer) or xdg_toplevel@15.
for _ in $(seq 300); do
  if grep -q 'xdg_toplevel[@#][0-9]*\.set_title("Launcher Velkrin Build 2215")' /tmp/wayland.log &&
    grep -q 'xdg_surface[@#][0-9]*\.configure(' /tmp/wayland.log &&
    grep -q 'wl_surface[@#][0-9]*\.attach(wl_buffer[@#]' /tmp/wayland.log; then
    shown=1
    break
  fi
  kill -0 "$session" 2>/dev/null || break
  sleep 0.1
done
# The launcher itself, found by its program (the session's bus ends with it).
for process in /proc/[0-9]*; do
  [ "$(readlink "$process/exe" 2>/dev/null)" = /usr/bin/velkrin-launcher ] && kill "${process#/proc/}"
done
wait "$session" || true
if [ "$shown" != 1 ]; then
  echo "error: the installed launcher showed no window under Wayland:" >&2
  grep -v '^\[' /tmp/wayland.log | tail -20 >&2
  exit 1
fi
echo "window shown under Wayland: titled, configured by weston, drawn"
