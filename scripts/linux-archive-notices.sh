#!/usr/bin/env bash
# Puts the licences into the laid-out portable Linux launcher: the
# launcher's own terms (LICENSE.txt), THIRD-PARTY-NOTICES.txt naming each
# Debian package a carried file comes from (its files, version, source
# package and version) and licenses/ with each package's copyright file
# (Debian's, which holds the licences' texts or names the common ones) and
# the texts of the common licences they refer to; for what was built from
# Debian's sources instead (Qt and QtKeychain, scripts/build-linux-archive-deps.sh),
# the source package, its copyright file and how it was built. Fails when a
# carried file comes from neither.
#
#   scripts/linux-archive-notices.sh [--system DIR] [--built DIR] FOLDER CARRIED
#       --system DIR  files copied from below DIR come from the Debian system
#                     there (its packages, not this machine's)
#       --built DIR   files copied from below DIR were built from the
#                     sources it names (DIR/share/velkrin-sources)
#       FOLDER        the laid-out launcher
#       CARRIED       lines "FILE-IN-FOLDER SYSTEM-FILE" naming where each
#                     carried file was copied from
# (scripts/package-linux-archive.sh calls it.)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
system=
built=
while [[ ${1:-} == --* ]]; do
  case $1 in
    --system) system=$2 ;;
    --built) built=$2 ;;
    *) echo "usage: linux-archive-notices.sh [--system DIR] [--built DIR] FOLDER CARRIED" >&2; exit 2 ;;
  esac
  shift 2
done
folder=$1
carried=$2
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
version=$(project_version "$root")

# The package of each carried file ("SYSTEM PACKAGE", SYSTEM / for this
# machine's, "built" for a source built into --built), and the carried
# files of each.
declare -A files_of=()
status=0
while read -r file origin; do
  package=
  if [[ -n $built && $origin == "$built"/* ]]; then
    # The source whose installed files hold it (CMake lists some as
    # PREFIX/./FOLDER/FILE).
    real=$(realpath --relative-to="$built" "$origin")
    for list in "$built"/share/velkrin-sources/*.files; do
      if grep -qxF -e "$real" -e "./$real" "$list"; then
        package="built $(basename "$list" .files)"
        break
      fi
    done
  else
    where=/
    admin=()
    if [[ -n $system && $origin == "$system"/* ]]; then
      where=$system
      admin=(--admindir="$system/var/lib/dpkg")
      origin=${origin#"$system"}
    fi
    # With the merged /usr, a library is reached through /lib and /usr/lib;
    # dpkg knows it under the one its package installs it as.
    for candidate in "$origin" "/usr${origin#/usr}"; do
      package=$(dpkg-query "${admin[@]}" --search "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) || true
      [[ -z $package ]] || break
    done
    [[ -z $package ]] || package="$where $package"
  fi
  if [[ -z $package ]]; then
    echo "error: $file (from $origin) comes from no Debian package or built source, so no notice names it" >&2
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
Qt 6 (LGPL 3) and QtKeychain (BSD 3-clause), built from Debian's sources
as licenses/how-qt-was-built.txt says, the libraries they and the launcher
load, Qt's translations, Wine's MS Sans Serif face (LGPL 2.1 or later) and
musl's C library in the starter (MIT). Each of the others comes unchanged
from the Debian package named below, but for the search path of the
libraries and plugins (their RUNPATH, set to the folder they are in). For
each package its licence and copyright holders are in
licenses/<package>.copyright.txt, Debian's copyright file of that package
(for QtKeychain, its own); where it names a licence by the path
/usr/share/common-licenses/NAME, the text is licenses/NAME.txt.

You may replace the libraries with your own builds of the same versions
(the launcher loads them as shared libraries); LICENSE.txt allows what
that takes. Where a source is named, Debian keeps every version it
released:
  apt-get source PACKAGE=VERSION       (on the Debian release named), or
  https://snapshot.debian.org/package/PACKAGE/VERSION/

HEAD
  while read -r where package; do
    files=${files_of["$where $package"]}
    echo
    if [[ $where == built ]]; then
      cp "$built/share/velkrin-sources/$package.copyright" "$folder/licenses/$package.copyright.txt"
      cp "$built/share/velkrin-sources/README.txt" "$folder/licenses/how-qt-was-built.txt"
      version=$(sed -n "s/^$package=//p" "$built/share/velkrin-sources/versions.txt")
      echo "$package, built from source"
      echo "  Source:   Debian's source package $package, version $version"
      echo "  Built:    licenses/how-qt-was-built.txt"
    else
      admin=(--admindir="$where/var/lib/dpkg")
      cp "${where%/}/usr/share/doc/$package/copyright" "$folder/licenses/$package.copyright.txt"
      read -r binary_version source source_version release \
        < <(dpkg-query "${admin[@]}" -W -f='${Version} ${source:Package} ${source:Version} ' "$package"
          sed -n 's/^VERSION_ID="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "${where%/}/etc/os-release")
      echo "$package $binary_version (Debian $release)"
      echo "  Source:   Debian's source package $source, version $source_version"
    fi
    echo "  Licence:  licenses/$package.copyright.txt"
    fold -s -w 66 <<<"$files" | sed '1s/^/  Files:    /; 2,$s/^/            /'
  done < <(printf '%s\n' "${!files_of[@]}" | sort -k2)
} >"$folder/THIRD-PARTY-NOTICES.txt"
echo "== notices: $folder/THIRD-PARTY-NOTICES.txt, $folder/licenses/ (${#files_of[@]} packages)"
