#!/usr/bin/env bash
# Installs what is missing, builds the launcher in build/ and starts it.
#   scripts/run.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${build_packages[@]}"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKRIN_BUILD_TESTS=OFF
cmake --build "$root/build" --target velkrin-launcher -j "$(nproc)"
exec "$root/build/bin/velkrin-launcher"
