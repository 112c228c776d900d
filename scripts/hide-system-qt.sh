#!/usr/bin/env bash
# Usage: scripts/hide-system-qt.sh COMMAND [ARG...]
#
# Runs COMMAND (as root) in a private mount namespace in which the system's
# Qt is hidden: every Qt 6 library, QtKeychain and libsecret read as empty
# files (so a program that still looks for them there fails to load them),
# Qt's plugin folder and its data folder (the translations) are empty. The
# machine itself, and every other process, keep seeing them. COMMAND takes
# this script's process (the same process id), so the caller can read its
# /proc entries. scripts/test-linux-archive.sh starts the portable launcher
# this way.
set -euo pipefail
if [[ $# -eq 0 ]]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi
if [[ ${VELKRIN_SYSTEM_QT_HIDDEN:-} != 1 ]]; then
  # The mounts below stay inside the new namespace (private propagation).
  VELKRIN_SYSTEM_QT_HIDDEN=1 exec unshare --mount --propagation private "${BASH_SOURCE[0]}" "$@"
fi
unset VELKRIN_SYSTEM_QT_HIDDEN

multiarch=/usr/lib/x86_64-linux-gnu
hidden=0
while IFS= read -r -d '' library; do
  mount --bind /dev/null "$library"
  hidden=$((hidden + 1))
done < <(find "$multiarch" -maxdepth 1 -type f \( -name 'libQt6*.so*' -o -name 'libqt6keychain.so*' \
  -o -name 'libsecret-1.so*' \) -print0)
for folder in "$multiarch/qt6" /usr/share/qt6; do
  [[ -d $folder ]] && mount -t tmpfs -o ro,size=4k velkrin-hidden "$folder"
done
if ((hidden == 0)) || [[ -s $multiarch/libQt6Core.so.6 || -e $multiarch/qt6/plugins ]]; then
  echo "error: the system's Qt could not be hidden" >&2
  exit 1
fi
exec "$@"
