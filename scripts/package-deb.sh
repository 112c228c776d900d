#!/usr/bin/env bash
# Builds the Debian package dist/velkrin-launcher_<version>_<arch>.deb with
# CPack (Release build in build-deb/ with Debian's build flags, hardening
# included; the Linux install layout under /usr, library dependencies by
# dpkg-shlibdeps), checks the desktop entry and the AppStream metadata, the
# package with lintian and its executable's hardening, and lists the
# package's files.
#   scripts/package-deb.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}" "${package_packages[@]}"

desktop-file-validate "$root/resources/velkrin-launcher.desktop"

# Debian's build flags with all of its hardening (scripts/lib/debian-flags.sh).
# shellcheck source=lib/debian-flags.sh
source "$root/scripts/lib/debian-flags.sh"
debian_cmake_flags "$root"
build=$root/build-deb
# Every date in the package is the version's day (scripts/lib/version.sh).
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
SOURCE_DATE_EPOCH=$(release_epoch "$root")
export SOURCE_DATE_EPOCH
cmake -S "$root" -B "$build" --preset release \
  -DVELKRIN_BUILD_BENCHMARKS=OFF -DVELKRIN_INSTALL_LAYOUT=linux "${debian_cmake_options[@]}" >/dev/null
appstreamcli validate --no-net "$build/release/velkrin-launcher.metainfo.xml"
cmake --build "$build" -j "$(nproc)"
# Every object of the launcher is compiled with the hardening flags.
unhardened=$(ninja -C "$build" -t commands velkrin-launcher |
  awk '/ -c / && (!/-D_FORTIFY_SOURCE=2/ || !/-fstack-protector-strong/) { for (i = 1; i < NF; i++) if ($i == "-o") print $(i + 1) }')
if [[ -n $unhardened ]]; then
  echo "error: compiled without Debian's hardening flags: $unhardened" >&2
  exit 1
fi
mkdir -p "$root/dist"
(cd "$build" && cpack -G DEB -B "$root/dist" >/dev/null)
rm -rf "$root/dist/_CPack_Packages"
# shellcheck disable=SC2012 # the newest by time; the names are CPack's, without blanks
package=$(ls -t "$root"/dist/velkrin-launcher_*.deb | head -1)
echo "== $package"
dpkg-deb --field "$package" Package Version Architecture Depends Recommends Suggests
dpkg-deb --contents "$package"

echo "== lintian"
# Errors fail the build; warnings and notes are shown.
lintian --fail-on error "$package"
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb --extract "$package" "$work"
"$root/scripts/check-hardening.sh" "$work/usr/bin/velkrin-launcher"
