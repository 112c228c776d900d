#!/usr/bin/env bash
# Puts the licences into the laid-out portable Linux launcher: the
# launcher's own terms (LICENSE.txt), THIRD-PARTY-NOTICES.txt naming each
# Debian package a carried file comes from (its files, version, source
# package and version) and licenses/ with each package's copyright file
# (Debian's, which holds the licences' texts or names the common ones) and
# the texts of the common licences they refer to. Fails when a carried file
# comes from no Debian package.
#
#   scripts/linux-archive-notices.sh FOLDER CARRIED
#       FOLDER   the laid-out launcher
#       CARRIED  lines "FILE-IN-FOLDER SYSTEM-FILE" naming where each
#                carried file was copied from
# (scripts/package-linux-archive.sh calls it.)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
folder=$1
carried=$2
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
version=$(project_version "$root")

# The package of each carried file, and the carried files of each package.
declare -A files_of=()
status=0
while read -r file origin; do
  # With the merged /usr, a library is reached through /lib and /usr/lib;
  # dpkg knows it under the one its package installs it as.
  package=
  for candidate in "$origin" "/usr${origin#/usr}"; do
    package=$(dpkg-query --search "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) || true
    [[ -z $package ]] || break
  done
  if [[ -z $package ]]; then
    echo "error: $file (from $origin) comes from no Debian package, so no notice names it" >&2
    status=1
    continue
  fi
  files_of[$package]+="${files_of[$package]:+, }$file"
done <"$carried"
((status == 0))

mkdir -p "$folder/licenses"
cp "$root/LICENSE.txt" "$folder/LICENSE.txt"
# The common licences Debian's copyright files name by their path.
for licence in GPL-2 GPL-3 LGPL-2 LGPL-2.1 LGPL-3 Apache-2.0 MPL-2.0 Artistic; do
  cp "/usr/share/common-licenses/$licence" "$folder/licenses/$licence.txt"
done

{
  cat <<HEAD
Velkrin Launcher $version for Linux (x86-64): the launcher and what comes with it

The launcher itself (velkrin-launcher.bin, Language/, and the starter
velkrin-launcher but for musl's C library linked into it) is
$(sed -n 2p "$root/LICENSE.txt" | sed 's/\. All rights reserved\.$//'),
under the terms in LICENSE.txt (SPDX: LicenseRef-proprietary).

Beside it, this folder holds files of others, each under its own licence:
Debian 12's Qt 6 (LGPL 3) and the libraries it and the launcher load,
Qt's translations, Wine's MS Sans Serif face (LGPL 2.1 or later) and musl's
C library in the starter (MIT). Each comes unchanged from the Debian
package named below, but for the search path of the libraries and plugins
(their RUNPATH, set to the folder they are in). For each package its
licence and copyright holders are in licenses/<package>.copyright.txt,
Debian's copyright file of that package; where it names a licence by the
path /usr/share/common-licenses/NAME, the text is licenses/NAME.txt.

You may replace the libraries with your own builds of the same versions
(the launcher loads them as shared libraries); LICENSE.txt allows what
that takes. Where a source is named, Debian keeps every version it
released:
  apt-get source PACKAGE=VERSION       (on Debian 12), or
  https://snapshot.debian.org/package/PACKAGE/VERSION/

HEAD
  while IFS= read -r package; do
    cp "/usr/share/doc/$package/copyright" "$folder/licenses/$package.copyright.txt"
    read -r binary_version source source_version \
      < <(dpkg-query -W -f='${Version} ${source:Package} ${source:Version}\n' "$package")
    echo
    echo "$package $binary_version"
    echo "  Source:   Debian's source package $source, version $source_version"
    echo "  Licence:  licenses/$package.copyright.txt"
    fold -s -w 66 <<<"${files_of[$package]}" | sed '1s/^/  Files:    /; 2,$s/^/            /'
  done < <(printf '%s\n' "${!files_of[@]}" | sort)
} >"$folder/THIRD-PARTY-NOTICES.txt"
echo "== notices: $folder/THIRD-PARTY-NOTICES.txt, $folder/licenses/ (${#files_of[@]} packages)"
