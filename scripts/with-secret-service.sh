#!/usr/bin/env bash
# Usage: scripts/with-secret-service.sh COMMAND [ARG...]
#
# Runs COMMAND inside a private, real Secret Service: its own D-Bus session
# bus with an unlocked gnome-keyring, a fresh temporary HOME and a fresh
# XDG_RUNTIME_DIR, all removed afterwards. COMMAND sees
# VELKRIN_SECRET_SERVICE=1, so tests that need the store fail instead of
# skipping when it does not work. Exits with COMMAND's exit code (125 when
# the private store could not be set up).
#
# The keyring is unlocked with a throwaway password: without the unlock the
# store has no default collection, or waits for a prompt on the display; a
# HOME that was used before holds a locked keyring. COMMAND sees that
# password in VELKRIN_KEYRING_PASSWORD: the tests that lock the keyring type
# it into its unlock prompt (scripts/with-keyring-prompt.sh).

set -eu

if [ "$#" -eq 0 ]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=packages.sh
source "$here/packages.sh"
"$here/ensure-packages.sh" "${secret_service_packages[@]}" >&2 || exit 125

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-secret-service.XXXXXXXX")
# Every process of this run carries this mark in its environment, also
# those the bus starts on demand (a keyring daemon started again after a
# test killed it, GNOME's prompt, the accessibility bus it starts): they
# outlive the bus when they cannot reach it and would hold COMMAND's output
# open, so that CTest waits for them until its timeout.
export VELKRIN_SECRET_SERVICE_RUN="$work"
# shellcheck disable=SC2317 # called by the trap
stop_leftovers() {
  local signal environ pid found
  for signal in TERM KILL; do
    found=0
    for environ in /proc/[0-9]*/environ; do
      pid=${environ#/proc/}
      pid=${pid%/environ}
      if [ "$pid" != "$$" ] && grep -qzxF "VELKRIN_SECRET_SERVICE_RUN=$work" "$environ" 2>/dev/null; then
        kill -s "$signal" "$pid" 2>/dev/null && found=1
      fi
    done
    [ "$found" = 1 ] || return 0
    sleep 0.5
  done
}
# shellcheck disable=SC2317 # called by the trap
cleanup() {
  stop_leftovers
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -m 0700 "$work/home" "$work/runtime"

export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export VELKRIN_SECRET_SERVICE=1
export VELKRIN_KEYRING_PASSWORD="velkrin-$$"
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL SSH_AUTH_SOCK

set +e
# shellcheck disable=SC2016 # expanded by the inner shell
dbus-run-session -- sh -c '
  if ! printf %s "$VELKRIN_KEYRING_PASSWORD" |
    gnome-keyring-daemon --unlock --components=secrets >/dev/null; then
    echo "with-secret-service.sh: gnome-keyring-daemon did not start" >&2
    exit 125
  fi
  exec "$@"
' with-secret-service "$@"
status=$?
set -e
exit "$status"
