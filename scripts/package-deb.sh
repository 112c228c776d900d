#!/usr/bin/env bash
# Builds the Debian package dist/velkrin-launcher_<version>_<arch>.deb with
# CPack (Release build in build-deb/, the Linux install layout under /usr,
# library dependencies by dpkg-shlibdeps), after checking the desktop entry
# and the AppStream metadata, and lists the package's files.
#   scripts/package-deb.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}" "${package_packages[@]}"

desktop-file-validate "$root/resources/velkrin-launcher.desktop"
appstreamcli validate --no-net "$root/resources/velkrin-launcher.metainfo.xml"

build=$root/build-deb
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKRIN_BUILD_TESTS=OFF \
  -DVELKRIN_BUILD_BENCHMARKS=OFF -DVELKRIN_INSTALL_LAYOUT=linux >/dev/null
cmake --build "$build" -j "$(nproc)"
mkdir -p "$root/dist"
(cd "$build" && cpack -G DEB -B "$root/dist" >/dev/null)
rm -rf "$root/dist/_CPack_Packages"
package=$(ls -t "$root"/dist/velkrin-launcher_*.deb | head -1)
echo "== $package"
dpkg-deb --field "$package" Package Version Architecture Depends Recommends Suggests
dpkg-deb --contents "$package"
