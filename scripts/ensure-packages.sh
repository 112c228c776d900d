#!/usr/bin/env bash
# Usage: scripts/ensure-packages.sh PACKAGE...
# Installs the Debian packages among PACKAGE that are not installed yet
# (apt-get, as root); does nothing when all are there.
set -euo pipefail
missing=()
for package in "$@"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
((${#missing[@]})) || exit 0
if [[ $(id -u) -ne 0 ]]; then
  echo "missing packages: ${missing[*]} (run as root, or install them with apt-get)" >&2
  exit 1
fi
echo "== installing ${missing[*]}"
# Another install running at the same time (a second build, the system's
# own updates) holds apt's lock: wait for it rather than fail.
wait_for_lock=(-o DPkg::Lock::Timeout=900)
apt-get "${wait_for_lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
