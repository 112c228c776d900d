#!/usr/bin/env bash
# Makes the Windows executable's icon, resources/velkrin-launcher.ico, from
# the launcher's icon resources/velkrin-launcher.svg (16 to 256 pixels). The
# .ico is kept in the repository, so a build needs neither tool; run this
# after changing the SVG.
#   scripts/make-icon.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${icon_packages[@]}"
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-icon.XXXXXX")
trap 'rm -rf "$work"' EXIT
sizes=(16 24 32 48 64 256)
for size in "${sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" "$root/resources/velkrin-launcher.svg" -o "$work/$size.png"
done
files=()
for size in "${sizes[@]}"; do files+=("$work/$size.png"); done
convert "${files[@]}" "$root/resources/velkrin-launcher.ico"
echo "wrote $root/resources/velkrin-launcher.ico"
