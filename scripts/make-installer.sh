#!/usr/bin/env bash
# Makes the Windows installer dist/VelkrinLauncher-<version>-win64-setup.exe
# with Debian's NSIS (resources/velkrin-launcher.nsi) from the launcher that
# scripts/build-windows.sh laid out in its build folder (the same files as
# the zip), and prints its name on the last line.
#
#   scripts/make-installer.sh [BUILD_FOLDER]     (default: build-windows-release)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows-release}")
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${installer_packages[@]}"
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
version=$(project_version "$root")
stage=$build/package/VelkrinLauncher
if [[ ! -f $stage/velkrin-launcher.exe || ! -f $build/release/installer-release.nsh ]]; then
  echo "error: no laid-out launcher in $build (run scripts/build-windows.sh first)" >&2
  exit 1
fi

# The files to install and, deepest first, to remove: exactly those of the
# laid-out launcher.
files=$build/installer-files.nsh
windows() { printf '%s' "${1//\//\\}"; }
{
  echo '!macro InstallFiles'
  while IFS= read -r folder; do
    echo "  SetOutPath \"\$INSTDIR$(windows "${folder#.}")\""
    find "$stage/$folder" -maxdepth 1 -type f -printf '%f\n' | sort | while IFS= read -r file; do
      # A language file the player changed stays (see the .nsi).
      if [[ $folder == ./Language && $file == *.lng ]]; then
        echo "  !insertmacro InstallLanguageFile \"$file\" \"$stage${folder#.}/$file\""
      else
        echo "  File \"$stage${folder#.}/$file\""
      fi
    done
  done < <(cd "$stage" && find . -type d | sort)
  echo '!macroend'
  echo '!macro UninstallFiles'
  (cd "$stage" && find . -type f | sort) | while IFS= read -r file; do
    if [[ $file == ./Language/*.lng ]]; then
      echo "  !insertmacro UninstallLanguageFile \"${file#./Language/}\""
    else
      echo "  Delete \"\$INSTDIR$(windows "${file#.}")\""
    fi
  done
  (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while IFS= read -r folder; do
    echo "  RMDir \"\$INSTDIR$(windows "${folder#.}")\""
  done
  echo '!macroend'
} >"$files"

mkdir -p "$root/dist"
installer=$root/dist/VelkrinLauncher-$version-win64-setup.exe
# makensis compresses for a while; the same inputs make the same installer,
# so it is made again only when they change.
inputs=$({
  makensis -VERSION
  cat "$root/resources/velkrin-launcher.nsi" "$build/release/installer-release.nsh" "$files"
  (cd "$stage" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
} | sha256sum | cut -d' ' -f1)
if [[ -f $installer && $(cat "$build/installer-inputs.sha256" 2>/dev/null) == "$inputs $(sha256sum <"$installer" | cut -d' ' -f1)" ]]; then
  echo "== $installer is up to date"
else
  makensis -V2 -DRELEASE="$build/release/installer-release.nsh" -DFILES="$files" -DOUTFILE="$installer" \
    "$root/resources/velkrin-launcher.nsi"
  echo "$inputs $(sha256sum <"$installer" | cut -d' ' -f1)" >"$build/installer-inputs.sha256"
  echo "== $installer ($(du -k "$installer" | cut -f1) KiB)"
fi
echo "$installer"
