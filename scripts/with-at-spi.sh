#!/usr/bin/env bash
# Usage: scripts/with-at-spi.sh COMMAND [ARG...]
#
# Runs COMMAND where a screen reader would find the launcher: on an X
# display of its own (Xvfb with a window manager), with its own D-Bus
# session bus and the AT-SPI accessibility bus and registry that a screen
# reader (Orca) listens to, the session marked as having a screen reader
# running (as Orca marks it), and a fresh HOME and XDG_RUNTIME_DIR; all
# removed afterwards. Qt programs started by COMMAND use the X display
# (QT_QPA_PLATFORM=xcb). Exits with COMMAND's exit code (125 when the
# display or the buses could not be set up).
set -euo pipefail

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib/x-display.sh
source "$here/lib/x-display.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-at-spi.XXXXXXXX")
# shellcheck disable=SC2317 # called by the trap
cleanup() {
  x_display_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# An X display of its own, with a window manager that gives new windows the
# keyboard focus; sets DISPLAY.
x_display_start 1280x1024x24 || exit 125

mkdir -m 0700 "$work/home" "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY NO_AT_BRIDGE

set +e
# shellcheck disable=SC2016 # expanded by the inner shell
dbus-run-session -- bash -c '
  set -u
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  launcher=$!
  ready=
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
      ready=1
      break
    fi
    sleep 0.1
  done
  if [[ -z $ready ]]; then
    echo "with-at-spi.sh: the AT-SPI bus did not start" >&2
    kill "$launcher"
    exit 125
  fi
  # What a screen reader does when it starts: programs then talk to it.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
  "$@"
  status=$?
  kill "$launcher" 2>/dev/null
  wait "$launcher" 2>/dev/null
  exit "$status"
' with-at-spi "$@" 2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' -e 'SpiRegistry daemon' >&2)
status=$?
set -e
exit "$status"
