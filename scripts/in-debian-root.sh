#!/usr/bin/env bash
# Runs COMMAND inside a Debian system made by scripts/debian-root.sh, as a
# program of that system sees it, without changing the system: its files
# are the lower layer of an overlay whose writes go to memory and are gone
# afterwards. The machine's devices, its X display's socket folder
# (/tmp/.X11-unix) and processes are seen inside; each HOST=INSIDE makes
# the host's file or folder HOST appear at INSIDE (made when missing).
#
#   scripts/in-debian-root.sh ROOT [HOST=INSIDE...] -- COMMAND [ARG...]
#
# COMMAND runs as root with a clean environment: HOME=/root,
# PATH=/usr/sbin:/usr/bin:/sbin:/bin, and DISPLAY, WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR, LANG and the names listed in VELKRIN_ROOT_PASS (blank
# separated) when they are set. Needs root (a mount namespace).
set -euo pipefail
if [[ -z ${VELKRIN_ROOT_LAYERS:-} ]]; then
  # The mounts below stay inside the new namespace (private propagation);
  # the empty folder they were made on goes afterwards.
  layers=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-root.XXXXXX")
  status=0
  VELKRIN_ROOT_LAYERS=$layers unshare --mount --propagation private "${BASH_SOURCE[0]}" "$@" || status=$?
  rmdir "$layers"
  exit "$status"
fi
layers=$VELKRIN_ROOT_LAYERS
unset VELKRIN_ROOT_LAYERS
root=${1:?usage: in-debian-root.sh ROOT [HOST=INSIDE...] -- COMMAND [ARG...]}
shift
binds=()
while (($#)) && [[ $1 != -- ]]; do
  binds+=("$1")
  shift
done
[[ ${1:-} == -- ]] || { echo "usage: in-debian-root.sh ROOT [HOST=INSIDE...] -- COMMAND [ARG...]" >&2; exit 2; }
shift

# The overlay's upper layer in memory (an overlay cannot write onto most
# other file systems' overlays, and this leaves no trace on the disk).
mount -t tmpfs -o size=2g velkrin-root-layer "$layers"
mkdir "$layers/upper" "$layers/work" "$layers/merged"
mount -t overlay velkrin-root -o "lowerdir=$root,upperdir=$layers/upper,workdir=$layers/work" "$layers/merged"
system=$layers/merged
mount --rbind /dev "$system/dev"
mount -t proc proc "$system/proc"
mount -t sysfs sysfs "$system/sys"
mount -t tmpfs -o mode=1777 velkrin-root-tmp "$system/tmp"
if [[ -d /tmp/.X11-unix ]]; then
  mkdir -p "$system/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$system/tmp/.X11-unix"
fi
cp -L /etc/resolv.conf "$system/etc/resolv.conf" 2>/dev/null || true
for bind in "${binds[@]}"; do
  host=${bind%%=*}
  inside=$system${bind#*=}
  if [[ -d $host ]]; then
    mkdir -p "$inside"
  else
    mkdir -p "$(dirname "$inside")"
    touch "$inside"
  fi
  mount --bind "$host" "$inside"
done

environment=(HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin)
# shellcheck disable=SC2086 # a blank-separated list of names
for name in DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR LANG ${VELKRIN_ROOT_PASS:-}; do
  [[ -n ${!name:-} ]] && environment+=("$name=${!name}")
done
exec chroot "$system" /usr/bin/env -i "${environment[@]}" "$@"
