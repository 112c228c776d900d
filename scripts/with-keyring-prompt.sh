#!/usr/bin/env bash
# Usage: scripts/with-keyring-prompt.sh COMMAND [ARG...]
#
# Runs COMMAND inside scripts/with-secret-service.sh on an X display of its
# own (Xvfb and openbox, scripts/lib/x-display.sh). Once COMMAND locks the
# keyring, the next read or write makes gnome-keyring ask for its password
# as on a desktop: the daemon starts GNOME's prompt (gcr-prompter) over the
# private D-Bus session, and it shows on this display, where xdotool can
# answer or cancel it. COMMAND sees DISPLAY, QT_QPA_PLATFORM=xcb (its Qt
# windows on the same display) and, from scripts/with-secret-service.sh,
# VELKRIN_KEYRING_PASSWORD. Exits with COMMAND's exit code (125 when the
# display, the prompt or the store cannot be had).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi
# The prompt (Debian's gcr) and what shows and answers it (scripts/packages.sh).
for program in /usr/libexec/gcr-prompter Xvfb openbox xprop xdotool wmctrl; do
  if ! command -v "$program" >/dev/null; then
    echo "$0: $program is missing (scripts/ensure-packages.sh with the test packages installs it)" >&2
    exit 125
  fi
done

# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
trap x_display_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
x_display_start 1024x768x24 || exit 125
# The D-Bus session of scripts/with-secret-service.sh starts the prompt with
# the environment it was started with: DISPLAY is set before it.
export QT_QPA_PLATFORM=xcb

set +e
"$root/scripts/with-secret-service.sh" "$@"
status=$?
set -e
exit "$status"
