#!/usr/bin/env bash
# Puts the licences into the laid-out Windows launcher: the launcher's own
# terms (LICENSE.txt), THIRD-PARTY-NOTICES.txt naming each redistributed
# component with its version, licence and exact source, and licenses\ with
# the full texts. Fails when the folder holds a DLL the notices do not name.
#
#   scripts/windows-notices.sh FOLDER BUILD_FOLDER
#       FOLDER        the laid-out launcher (cmake --install of the Windows build)
#       BUILD_FOLDER  that build (its release/windows-runtime.txt names the
#                     MinGW runtime files it installed)
# (scripts/build-windows.sh calls it.)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
folder=$1
build=$2
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
version=$(project_version "$root")

# The Debian package a file comes from, its version, and its source package
# with that version.
origin() {
  local package
  package=$(dpkg-query --search "$1" | head -n 1 | cut -d: -f1)
  dpkg-query -W -f='${Package} ${Version} ${source:Package} ${source:Version}\n' "$package"
}

mkdir -p "$folder/licenses"
cp "$root/LICENSE.txt" "$folder/LICENSE.txt"
cp /usr/share/common-licenses/LGPL-3 "$folder/licenses/LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$folder/licenses/GPL-3.txt"

# Qt: its Debian source version, and Debian's copyright file of that very
# source (Qt's own terms and those of the code it bundles: zlib, PCRE2,
# HarfBuzz, libpng, double-conversion, md4c and others, with full texts).
"$root/scripts/build-windows-deps.sh" --describe >"$folder/licenses/Qt-build.txt" 2>/dev/null
qt_source=$(sed -n 's/^Source: Debian.s source package qt6-base, version \([^ ]*\) .*/\1/p' "$folder/licenses/Qt-build.txt")
read -r _ host_qt _ host_qt_source < <(origin /usr/share/doc/libqt6core6/copyright)
if [[ $host_qt_source != "$qt_source" ]]; then
  echo "error: the Qt copyright file at hand is of qt6-base $host_qt_source, Qt for Windows is built from $qt_source" >&2
  exit 1
fi
cp /usr/share/doc/libqt6core6/copyright "$folder/licenses/Qt-copyright.txt"

# The MinGW-w64 runtime: each file's package, and that package's copyright.
runtime=()
while IFS= read -r file; do
  [[ -n $file ]] && runtime+=("$file")
done <"$build/release/windows-runtime.txt"
declare -A runtime_origin
for file in "${runtime[@]}"; do
  runtime_origin[$(basename "$file")]=$(origin "$file")
done
gcc_runtime=${runtime_origin[libstdc++-6.dll]}
winpthreads=${runtime_origin[libwinpthread-1.dll]}
read -r gcc_package gcc_version gcc_source gcc_source_version <<<"$gcc_runtime"
read -r pthread_package pthread_version pthread_source pthread_source_version <<<"$winpthreads"
cp "/usr/share/doc/$gcc_package/copyright" "$folder/licenses/GCC-runtime-copyright.txt"
cp "/usr/share/doc/$pthread_package/copyright" "$folder/licenses/MinGW-w64-copyright.txt"
gcc_upstream=${gcc_version%%-*}
# Qt's own translations (translations\qtbase_*.qm).
read -r tr_package tr_version tr_source tr_source_version \
  <<<"$(dpkg-query -W -f='${Package} ${Version} ${source:Package} ${source:Version}\n' qt6-translations-l10n)"
cp "/usr/share/doc/$tr_package/copyright" "$folder/licenses/Qt-translations-copyright.txt"
# The binary's version is that of the gcc-12 sources it builds, then the
# MinGW-w64 packaging's.
gcc_sources=${gcc_version%+"$gcc_source_version"*}

# Every DLL must be named below.
named="Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll qwindows.dll qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libssp-0.dll libwinpthread-1.dll"
status=0
while IFS= read -r dll; do
  if ! grep -q -w -F "$(basename "$dll")" <<<"$named"; then
    echo "error: $dll is shipped but not named in the notices (scripts/windows-notices.sh)" >&2
    status=1
  fi
done < <(find "$folder" -iname '*.dll')
((status == 0))

cat >"$folder/THIRD-PARTY-NOTICES.txt" <<NOTICES
Velkrin Launcher $version for Windows: the launcher and what comes with it

The launcher itself (velkrin-launcher.exe, Language\\) is
$(sed -n 2p "$root/LICENSE.txt" | sed 's/\. All rights reserved\.$//'),
under the terms in LICENSE.txt (SPDX: LicenseRef-proprietary).

Beside it, this folder holds the following components of others, each
under its own licence. Their full licence texts are in the licenses folder.
No font comes with the launcher on Windows: it uses the system's.


1. Qt ${qt_source%%+*}: Qt Core, Qt Gui and Qt Widgets, the windows platform
   plugin and the Windows Vista style plugin

   Files:    Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll,
             platforms\\qwindows.dll, styles\\qwindowsvistastyle.dll
   Licence:  GNU Lesser General Public License, version 3
             (licenses\\LGPL-3.txt, which adds to licenses\\GPL-3.txt).
             Qt bundles code of others under their own permissive terms
             (among them zlib, PCRE2, HarfBuzz, libpng, double-conversion,
             md4c, the Unicode data and tinycbor): all of them, with
             their full texts, are in licenses\\Qt-copyright.txt, Debian's
             copyright file of this very source ($host_qt).
   Source:   Debian's source package qt6-base, version $qt_source,
             built for Windows with MinGW-w64 with one change to the
             source. Where to get the source, that change and the build
             options: licenses\\Qt-build.txt.

   You may replace these files with your own build of Qt ${qt_source%%+*} (the
   launcher uses them as DLLs); LICENSE.txt allows what that takes.


2. The GCC ${gcc_upstream} runtime: the C++ standard library, the GCC support
   library and the stack protector's library

   Files:    libstdc++-6.dll, libgcc_s_seh-1.dll, libssp-0.dll
   Licence:  GNU General Public License, version 3, with the GCC Runtime
             Library Exception, version 3.1 (licenses\\GPL-3.txt; the
             exception and the copyright holders are in
             licenses\\GCC-runtime-copyright.txt)
   Source:   Debian's source package $gcc_source, version $gcc_source_version,
             which builds the GCC sources of Debian's gcc-12 $gcc_sources
             (the files are those of Debian's $gcc_package
             $gcc_version), unchanged.


3. winpthreads, the POSIX threads library of MinGW-w64 ${pthread_version%%-*}

   Files:    libwinpthread-1.dll
   Licence:  MIT (Expat), and the 3-clause BSD licence for two of its
             headers (both in licenses\\MinGW-w64-copyright.txt, the
             section "mingw-w64-libraries/winpthreads")
   Source:   Debian's source package $pthread_source, version $pthread_source_version
             (the file is that of Debian's $pthread_package $pthread_version), unchanged.


4. Qt's translations of its own texts (buttons, file dialogs)

   Files:    translations\\qtbase_*.qm
   Licence:  GNU Lesser General Public License, version 3, as Qt
             (licenses\\LGPL-3.txt; the copyright holders are in
             licenses\\Qt-translations-copyright.txt)
   Source:   Debian's source package $tr_source, version $tr_source_version
             (the files are those of Debian's $tr_package $tr_version), unchanged.


Where a source is named, Debian keeps every version it released:
  apt-get source PACKAGE=VERSION       (on Debian 12), or
  https://snapshot.debian.org/package/PACKAGE/VERSION/
NOTICES
echo "== notices: $folder/THIRD-PARTY-NOTICES.txt, $folder/licenses/"
