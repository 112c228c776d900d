#!/usr/bin/env bash
# Builds the release into dist/: the Windows zip and installer, the Debian
# package and the portable Linux archive of the project's version, each
# checked as it is built (licences and notices, hardening, version resource,
# lintian, the archive's libraries), and dist/SHA256SUMS over the four.
# Then checks that they are reproducible: built once more from a fresh
# clone in another folder, without the compiler cache, each file must be
# the same to the byte (scripts/check-reproducible.sh).
#   scripts/release.sh
set -euo pipefail
# Files are made readable by all, whatever the caller's umask.
umask 022
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
version=$(project_version "$root")
started=$SECONDS

zip=VelkrinLauncher-$version-win64.zip
installer=VelkrinLauncher-$version-win64-setup.exe
package=velkrin-launcher_${version}_$(dpkg --print-architecture).deb
archive=velkrin-launcher-$version-linux-x86_64.tar.gz
mkdir -p "$root/dist"
(cd "$root/dist" && rm -f "$zip" "$installer" "$package" "$archive" SHA256SUMS)

echo "== release $version: the Windows zip"
"$root/scripts/build-windows.sh" "$root/build-windows-release"
echo "== release $version: the Windows installer"
"$root/scripts/make-installer.sh" "$root/build-windows-release"
echo "== release $version: the Debian package"
"$root/scripts/package-deb.sh"
echo "== release $version: the portable Linux archive"
"$root/scripts/package-linux-archive.sh"

cd "$root/dist"
sha256sum "$zip" "$installer" "$package" "$archive" >SHA256SUMS
echo "== release $version in $root/dist ($((SECONDS - started)) s):"
cat SHA256SUMS

echo "== release $version: reproducible?"
"$root/scripts/check-reproducible.sh"
