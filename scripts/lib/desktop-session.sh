#!/bin/sh
# The desktop session of a program started inside a Debian system by the
# tests (scripts/test-debian-systems.sh): a D-Bus session bus with an
# unlocked gnome-keyring, whose Secret Service the launcher's QtKeychain
# talks to. Runs inside that system, with its own shell and programs.
#
#   desktop-session.sh COMMAND [ARG...]
#
# HOME and XDG_RUNTIME_DIR must name folders the user can write.
set -eu
if [ "${VELKRIN_IN_SESSION:-}" != 1 ]; then
  VELKRIN_IN_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
unset VELKRIN_IN_SESSION
mkdir -p "$HOME"
printf %s "velkrin-$$" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
exec "$@"
