#!/usr/bin/env bash
# Makes a minimal Debian system of the given release in a folder of its own
# (debootstrap, variant minbase, with PACKAGE... added) once per machine,
# and prints its path on the last line.
#
#   scripts/debian-root.sh [--name NAME] SUITE [PACKAGE...]
#       e.g. bullseye dbus gnome-keyring
#
# The packages come from the Debian mirror this machine's own apt sources
# name (the first source of this system's own release), so a machine behind
# a mirror or a proxy uses the same one. Roots are kept outside the clone, in
#   ${VELKRIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkrin-launcher}/
# in a folder named after the release (debian-SUITE), or debian-NAME for a
# second system of the same release with another purpose: a later run pays
# nothing, and a longer package list adds what is missing.
# Needs root (debootstrap).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
# shellcheck source=lib/debian-mirror.sh
source "$root/scripts/lib/debian-mirror.sh"
cache=${VELKRIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velkrin-launcher}
name=
if [[ ${1:-} == --name ]]; then
  name=${2:?usage: debian-root.sh [--name NAME] SUITE [PACKAGE...]}
  shift 2
fi
suite=${1:?usage: debian-root.sh [--name NAME] SUITE [PACKAGE...]}
shift
name=${name:-$suite}
packages=("$@")

say() { printf '== [debian %s] %s\n' "$name" "$*" >&2; }

target=$cache/debian-$name
wanted=$(printf '%s\n' "${packages[@]}" | sort -u)
in_root=(unshare --mount --pid --fork --mount-proc="$target/proc" chroot "$target"
  env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8)
# Adds the packages with apt inside the root, as on a desktop (debootstrap's
# own resolver cannot configure a tree as deep as a Secret Service's).
add_packages() {
  say "adding $*"
  { "${in_root[@]}" apt-get -qq update &&
    "${in_root[@]}" apt-get -qq install -y --no-install-recommends "$@" &&
    "${in_root[@]}" apt-get clean; } >>"$target.log" 2>&1 || {
    tail -30 "$target.log" >&2
    exit 1
  }
  printf '%s\n' "$wanted" >"$target/.complete"
  rm -f "$target.log"
}
# .complete lists the packages added; a root made before with fewer gets
# the rest.
if [[ -f $target/.complete ]]; then
  if [[ $(<"$target/.complete") != "$wanted" ]]; then
    add_packages "${packages[@]}"
  fi
  echo "$target"
  exit 0
fi

"$root/scripts/ensure-packages.sh" "${debian_root_packages[@]}" >&2
mirror=$(debian_mirror)
[[ -n $mirror ]] || { echo "error: no Debian mirror among this machine's apt sources" >&2; exit 1; }
started=$SECONDS
say "debootstrap from $mirror into $target"
rm -rf "$target"
mkdir -p "$cache"
debootstrap --variant=minbase "$suite" "$target" "$mirror" >"$target.log" 2>&1 || {
  tail -30 "$target.log" >&2
  exit 1
}
# The same mirror for apt inside the root, with the release's updates and
# security fixes.
security=${mirror%/debian}/debian-security
{
  echo "deb $mirror $suite main"
  echo "deb $mirror $suite-updates main"
  echo "deb $security $suite-security main"
} >"$target/etc/apt/sources.list"
touch "$target/.complete"
((${#packages[@]} == 0)) || add_packages "${packages[@]}"
rm -f "$target.log"
say "made in $((SECONDS - started)) s"
echo "$target"
