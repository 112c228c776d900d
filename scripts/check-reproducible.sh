#!/usr/bin/env bash
# Builds the release files once more, from a fresh clone of the commit at
# hand in another folder, with the compiler cache off, and compares them
# byte for byte with those in dist/. On a difference it shows what differs
# (diffoscope, from Debian) and fails. scripts/release.sh runs it after
# building the release.
#
#   scripts/check-reproducible.sh [--linux]
#   scripts/check-reproducible.sh [--linux] --compare FOLDER
#
# --linux rebuilds and compares only the Debian package and the portable
# Linux archive (the Windows zip and installer are left out). The files of
# dist/ must come from the commit at hand: a change not committed yet is a
# difference the check reports. The rebuild's own SHA256SUMS is kept as
# dist/SHA256SUMS.rebuilt.
#
# --compare FOLDER builds nothing: it compares the release files in dist/
# with those of the same names in FOLDER (another build of the same commit,
# or the files of a published release), the same way.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
windows=1
other=
while [[ ${1:-} == --* ]]; do
  case $1 in
    --linux) windows=0 ;;
    --compare)
      other=$(realpath "${2:?--compare needs a folder}")
      shift
      ;;
    *)
      echo "error: unknown option $1" >&2
      exit 2
      ;;
  esac
  shift
done
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${reproducible_packages[@]}"
version=$(project_version "$root")
files=("velkrin-launcher_${version}_$(dpkg --print-architecture).deb" "velkrin-launcher-$version-linux-x86_64.tar.gz")
if ((windows)); then
  files=("VelkrinLauncher-$version-win64.zip" "VelkrinLauncher-$version-win64-setup.exe" "${files[@]}")
fi
for file in "${files[@]}"; do
  [[ -f $root/dist/$file ]] || { echo "error: no dist/$file to compare with (build the release first)" >&2; exit 1; }
done

# Compares each file in dist/ with the one in folder $1; fails on a
# difference, after showing it.
compare_with() {
  local file status=0
  for file in "${files[@]}"; do
    if [[ ! -f $1/$file ]]; then
      echo "error: no $file in $1" >&2
      status=1
    elif cmp -s "$root/dist/$file" "$1/$file"; then
      echo "identical: $file ($(sha256sum <"$1/$file" | cut -d' ' -f1))"
    else
      echo "error: $file differs from $1/$file; diffoscope says (first 80 lines):" >&2
      # On two cores diffoscope takes many minutes over an archive full of
      # DLLs: what it finds in two (it stops going deeper then) is enough to
      # start from.
      diffoscope --timeout 120 --text - "$root/dist/$file" "$1/$file" 2>&1 | head -n 80 >&2 || true
      status=1
    fi
  done
  if ((status)); then
    echo "error: the release files are not reproducible" >&2
    return 1
  fi
}

if [[ -n $other ]]; then
  compare_with "$other"
  echo "== the release files in dist/ and in $other are the same to the byte"
  exit 0
fi
if [[ -n $(git -C "$root" status --porcelain --untracked-files=no) ]]; then
  echo "warning: $root has changes not committed; the rebuild is of the commit, without them" >&2
fi

# Another folder, another name for the clone, no compiler cache (nor its
# launcher in the environment), and another time zone: none may change a
# byte.
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-rebuild.XXXXXX")
trap 'rm -rf "$work"' EXIT
clone=$work/elsewhere/launcher-rebuilt
git clone --quiet --no-hardlinks "$root" "$clone"
git -C "$clone" checkout --quiet --detach "$(git -C "$root" rev-parse HEAD)"
echo "== rebuilding $(git -C "$clone" log -1 --format='%h %s') in $clone, compiler cache off"
rebuild=(env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DISABLE=1 TZ=Pacific/Auckland)
started=$SECONDS
if ((windows)); then
  "${rebuild[@]}" "$clone/scripts/build-windows.sh" "$clone/build-windows-release" >"$work/windows.log" 2>&1 ||
    { tail -n 40 "$work/windows.log" >&2; exit 1; }
  "${rebuild[@]}" "$clone/scripts/make-installer.sh" "$clone/build-windows-release" >"$work/installer.log" 2>&1 ||
    { tail -n 40 "$work/installer.log" >&2; exit 1; }
fi
"${rebuild[@]}" "$clone/scripts/package-deb.sh" >"$work/deb.log" 2>&1 || { tail -n 40 "$work/deb.log" >&2; exit 1; }
"${rebuild[@]}" "$clone/scripts/package-linux-archive.sh" >"$work/archive.log" 2>&1 ||
  { tail -n 40 "$work/archive.log" >&2; exit 1; }
echo "rebuilt in $((SECONDS - started)) s"
(cd "$clone/dist" && sha256sum "${files[@]}") >"$root/dist/SHA256SUMS.rebuilt"

compare_with "$clone/dist"
echo "== the release files are reproducible: a rebuild elsewhere gives the same bytes"
