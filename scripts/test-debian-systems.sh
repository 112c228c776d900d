#!/usr/bin/env bash
# Starts the portable Linux archive (built by scripts/test-linux-archive.sh)
# inside minimal Debian 11, 12 and 13 systems, and installs the Debian
# package into Debian 13 (built by scripts/test-package.sh), each system
# made once per machine by scripts/debian-root.sh and used through
# scripts/in-debian-root.sh, which leaves it unchanged. The systems hold
# only what a desktop gives a program (scripts/packages.sh:
# desktop_root_packages): the C library, libglvnd, D-Bus and a Secret
# Service. The displays, Xvfb and a headless weston, run outside them, as a
# desktop's do.
#
# On a system whose C library is the one the archive needs or later: the
# archive unpacked into a folder with a blank and Russian letters, its
# launcher started under X (its window shown and closed as a user would,
# Setting.ini written beside the executable, started again with the second
# language chosen and that choice kept) and under Wayland (its window
# configured and drawn), and each time every library the process loaded
# from outside the folder (/proc/PID/maps) one the system must give
# (scripts/lib/system-libraries.sh), and Qt, QtKeychain, libsecret, the
# platform plugin, the font and Qt's Russian translation loaded from the
# folder.
# The archive must run on each of them: it is built on the oldest. On a
# system whose C library is older than the archive needs, the player is
# told what is needed, in a dialog through the desktop's dialog program
# (here a stand-in zenity that records what it is asked) and on the
# terminal, and nothing else happens: shown on the oldest system with a
# copy of the archive one of whose libraries, libstdc++, is this machine's,
# which needs a newer C library than that system's.
# In Debian 13: the package installed with apt from Debian's archive (so
# its dependencies must resolve there) and started as an ordinary user
# under X and under Wayland.
#
#   scripts/test-debian-systems.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${display_packages[@]}" "${archive_test_packages[@]}" debootstrap binutils
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
# shellcheck source=lib/system-libraries.sh
source "$root/scripts/lib/system-libraries.sh"
# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
# shellcheck source=lib/launcher-window.sh
source "$root/scripts/lib/launcher-window.sh"
# shellcheck source=lib/wayland-display.sh
source "$root/scripts/lib/wayland-display.sh"
started=$SECONDS
say() { echo "== [debian systems $((SECONDS - started)) s] $*"; }

name=velkrin-launcher-$(project_version "$root")-linux-x86_64
archive=$root/dist/$name.tar.gz
needs_file=$root/build-linux-archive/glibc-version.txt
[[ -f $archive && -f $needs_file ]] || "$root/scripts/package-linux-archive.sh"
needs=$(<"$needs_file")
# The newest by time; the names are CPack's, without blanks.
newest_package() { find "$root/dist" -maxdepth 1 -name 'velkrin-launcher_*.deb' -printf '%T@ %p\n' | sort -n | tail -n 1 | cut -d' ' -f2; }
say "the archive needs glibc $needs or later"

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-systems.XXXXXX")
inside_pid=
# shellcheck disable=SC2317 # called through the trap
cleanup() {
  [[ -z $inside_pid ]] || { kill "$inside_pid" 2>/dev/null || true; wait "$inside_pid" 2>/dev/null || true; }
  wayland_display_stop
  x_display_stop
  rm -rf "$work"
}
trap cleanup EXIT
x_display_start 1024x768x24
mkdir -m 700 "$work/runtime"
wayland_display_start "$work/runtime"
# The programs inside reach the compositor as any user.
chmod 666 "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
host_runtime=$XDG_RUNTIME_DIR
session=/opt/velkrin-test/desktop-session.sh

# The process whose program is the file $1 (found by its inode: the path a
# process in another system shows is that system's).
process_of() {
  local inode process
  inode=$(stat -c %i "$1")
  for _ in $(seq 100); do
    for process in /proc/[0-9]*; do
      if [[ $(stat -L -c %i "$process/exe" 2>/dev/null) == "$inode" ]]; then
        echo "${process#/proc/}"
        return 0
      fi
    done
    sleep 0.1
  done
  echo "error: no process runs $1" >&2
  return 1
}

# Fails when the process $1 has loaded a library from outside the folder $2
# that is not one the system must give, or when one of the files after $2
# (paths inside the folder) was not loaded from the folder. Files are told
# apart by inode and name: the paths /proc shows are the other system's.
check_maps() {
  local pid=$1 folder=$2 status=0 address inode path soname file
  shift 2
  declare -A ours=() mapped=()
  while read -r inode path; do ours["$inode ${path##*/}"]=$path; done < <(find "$folder" -type f -printf '%i %P\n')
  echo "libraries loaded from outside the folder:"
  while read -r address _ _ _ inode path; do
    [[ $inode != 0 && -n $path ]] || continue
    mapped["$inode ${path##*/}"]=1
    [[ -z ${ours["$inode ${path##*/}"]:-} ]] || continue
    [[ $path =~ \.so(\.[0-9.]+)?$ ]] || continue
    [[ -z ${mapped["outside $path"]:-} ]] || continue
    mapped["outside $path"]=1
    soname=$(readelf -d "/proc/$pid/map_files/$address" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    if is_system_library "${soname:-$path}"; then
      echo "  $path (${soname:-no soname})"
    else
      echo "  $path (${soname:-no soname}): error, not one the system must give" >&2
      status=1
    fi
  done <"/proc/$pid/maps"
  for file in "$@"; do
    if [[ -z ${mapped["$(stat -c %i "$folder/$file") ${file##*/}"]:-} ]]; then
      echo "error: $file was not loaded from the folder" >&2
      status=1
    fi
  done
  return "$status"
}
from_folder=(
  velkrin-launcher.bin lib/libQt6Core.so.6 lib/libQt6Gui.so.6 lib/libQt6Widgets.so.6 lib/libqt6keychain.so.1
  lib/libsecret-1.so.0 lib/libstdc++.so.6 fonts/ms_sans_serif.ttf translations/qtbase_ru.qm
)

# Fails unless starting the archive in the folder $4 (seen inside as $5)
# with the command prefix after it tells the player of Debian $1, whose
# C library is $2, that it needs glibc $3, in a dialog when there is a
# display and on the terminal each time, and does nothing else.
told_too_old() {
  local suite=$1 glibc=$2 needed=$3 folder=$4 inside=$5 log
  shift 5
  log=$work/$suite-too-old.log
  local player=(HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/runtime LANG=ru_RU.UTF-8)
  for display in with without; do
    rm -f "$work/dialog/asked.txt"
    local shown=(DISPLAY="$DISPLAY")
    [[ $display == with ]] || shown=(-u DISPLAY -u WAYLAND_DISPLAY)
    if "$@" "${shown[@]}" "${player[@]}" PATH=/opt/dialog:/usr/bin:/bin "$inside/velkrin-launcher" >"$log" 2>&1; then
      echo "error: the launcher did not fail on glibc $glibc" >&2
      cat "$log" >&2
      return 1
    fi
    grep -qF "it needs the GNU C Library (glibc) $needed or later, and this system has $glibc." "$log" ||
      { echo "error: the terminal was not told what is needed:" >&2; cat "$log" >&2; return 1; }
    if [[ $display == with ]]; then
      if ! grep -qxF -- --error "$work/dialog/asked.txt" ||
        ! grep -qF "(glibc) $needed or later" "$work/dialog/asked.txt"; then
        echo "error: no dialog said what is needed" >&2
        return 1
      fi
    elif [[ -e $work/dialog/asked.txt ]]; then
      echo "error: a dialog was asked for without a display" >&2
      return 1
    fi
  done
  [[ ! -e $folder/Setting.ini ]] || { echo "error: the launcher wrote Setting.ini" >&2; return 1; }
  echo "told, in a dialog and on the terminal:"
  sed 's/^/  /' "$log"
}

# The archive in Debian $1, whose root is $2.
archive_in() {
  local suite=$1 system=$2 glibc unpacked folder inside log pid
  glibc=$(dpkg-query --admindir="$system/var/lib/dpkg" -W -f='${Version}' libc6)
  glibc=${glibc%%-*}
  unpacked="$work/$suite/Игры и программы"
  mkdir -p "$unpacked"
  tar -xzf "$archive" -C "$unpacked"
  folder=$unpacked/$name
  inside="/opt/Игры и программы/$name"
  local in_root=("$root/scripts/in-debian-root.sh" "$system" "$root/scripts/lib/desktop-session.sh=$session"
    "$unpacked=/opt/Игры и программы" "$host_runtime=/tmp/runtime" "$work/dialog=/opt/dialog" -- env)
  # Qt's texts in Russian, so that its Russian translation is loaded.
  local player=(HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/runtime LANG=ru_RU.UTF-8)

  # The archive is built for the oldest system here, so it runs in each.
  if dpkg --compare-versions "$glibc" lt "$needs"; then
    echo "error: the archive needs glibc $needs, newer than Debian $suite's $glibc" >&2
    return 1
  fi
  say "Debian $suite (glibc $glibc): the archive under X"
  launcher_start "$work/$suite-xcb.log" "${in_root[@]}" "${player[@]}" QT_QPA_PLATFORM=xcb "$session" \
    "$inside/velkrin-launcher"
  pid=$(process_of "$folder/velkrin-launcher.bin")
  check_maps "$pid" "$folder" "${from_folder[@]}" lib/libQt6XcbQpa.so.6 lib/libxcb.so.1 lib/libXcursor.so.1 \
    plugins/platforms/libqxcb.so
  launcher_close
  [[ -f $folder/Setting.ini ]] || { echo "error: no Setting.ini beside the executable" >&2; return 1; }
  echo "settings written beside the executable: $folder/Setting.ini"
  launcher_expect_language "$folder/Setting.ini" 0
  launcher_choose_language "$folder/Setting.ini" 1
  launcher_start "$work/$suite-xcb.log" "${in_root[@]}" "${player[@]}" QT_QPA_PLATFORM=xcb "$session" \
    "$inside/velkrin-launcher"
  launcher_close
  launcher_expect_language "$folder/Setting.ini" 1
  echo "both languages listed: Language=1 kept"

  say "Debian $suite: the archive under Wayland"
  log=$work/$suite-wayland.log
  "${in_root[@]}" -u DISPLAY "${player[@]}" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$session" "$inside/velkrin-launcher" >"$log" 2>&1 &
  inside_pid=$!
  wayland_window_shown "$log" "$inside_pid"
  pid=$(process_of "$folder/velkrin-launcher.bin")
  check_maps "$pid" "$folder" "${from_folder[@]}" lib/libQt6WaylandClient.so.6 lib/libwayland-client.so.0 \
    plugins/platforms/libqwayland-generic.so plugins/wayland-shell-integration/libxdg-shell.so
  kill "$pid"
  wait "$inside_pid" || true
  inside_pid=

  # The oldest system is the archive's own; a library that needs a newer C
  # library than the system has is what a player of an older system meets.
  [[ $suite == "${desktop_root_suites[0]}" ]] || return 0
  local newer=$work/$suite/newer needed
  mkdir -p "$newer"
  tar -xzf "$archive" -C "$newer"
  cp -L "$(realpath /usr/lib/x86_64-linux-gnu/libstdc++.so.6)" "$newer/$name/lib/libstdc++.so.6"
  needed=$(objdump -T "$newer/$name/lib/libstdc++.so.6" | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' |
    sort -V | tail -n 1)
  if ! dpkg --compare-versions "$needed" gt "$glibc"; then
    echo "error: this machine's libstdc++ needs glibc $needed, not newer than Debian $suite's" >&2
    return 1
  fi
  say "Debian $suite: the archive with a libstdc++ that needs glibc $needed, the player is told"
  told_too_old "$suite" "$glibc" "$needed" "$newer/$name" "/opt/newer/$name" \
    "$root/scripts/in-debian-root.sh" "$system" "$newer=/opt/newer" "$host_runtime=/tmp/runtime" \
    "$work/dialog=/opt/dialog" -- env
}

# Fails unless the Wayland log $1 of the process $2 shows a window titled,
# configured by the compositor and drawn.
wayland_window_shown() {
  local log=$1 process=$2
  for _ in $(seq 300); do
    if grep -q 'xdg_toplevel[@#][0-9]*\.set_title("Launcher Velkrin Build 2215")' "$log" &&
      grep -q 'xdg_surface[@#][0-9]*\.configure(' "$log" && grep -q 'wl_surface[@#][0-9]*\.attach(wl_buffer[@#]' "$log"; then
      echo "window shown under Wayland: titled, configured by weston, drawn"
      return 0
    fi
    kill -0 "$process" 2>/dev/null || break
    sleep 0.1
  done
  echo "error: no window under Wayland:" >&2
  grep -v '^\[' "$log" | tail -20 >&2
  return 1
}

# The Debian package in Debian $1, whose root is $2: installed with apt,
# started as an ordinary user under X, then under Wayland.
package_in() {
  local suite=$1 system=$2 log
  log=$work/$suite-package.log
  say "Debian $suite: the package installed with apt, started as an ordinary user"
  package=$(newest_package)
  [[ -n $package ]] || { "$root/scripts/package-deb.sh" && package=$(newest_package); }
  mkdir -p "$work/package"
  cp "$package" "$work/package/velkrin-launcher.deb"
  "$root/scripts/in-debian-root.sh" "$system" "$root/scripts/lib/desktop-session.sh=$session" \
    "$root/scripts/lib/package-in-root.sh=/opt/velkrin-test/package-in-root.sh" "$work/package=/opt/package" \
    "$host_runtime/$WAYLAND_DISPLAY=/tmp/player-runtime/$WAYLAND_DISPLAY" -- \
    env DISPLAY="$DISPLAY" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" /opt/velkrin-test/package-in-root.sh \
    /opt/package/velkrin-launcher.deb >"$log" 2>&1 &
  inside_pid=$!
  # apt fetches the dependencies first.
  launcher_window=$(timeout 900 xdotool search --sync --onlyvisible --name "$launcher_title" | head -n 1) || true
  if [[ -z $launcher_window ]]; then
    echo "error: the installed launcher showed no window" >&2
    cat "$log" >&2
    return 1
  fi
  launcher_pid=$inside_pid
  sleep 1
  xdotool windowactivate --sync "$launcher_window" key --clearmodifiers alt+F4
  local status=0
  wait "$inside_pid" || status=$?
  inside_pid=
  grep -v '^\[' "$log" | grep -v '^ *$' | tail -n 25
  return "$status"
}

mkdir -p "$work/dialog"
# A stand-in for the desktop's dialog program: it records what it is asked.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >/opt/dialog/asked.txt\n' >"$work/dialog/zenity"
chmod 755 "$work/dialog/zenity"
for suite in "${desktop_root_suites[@]}"; do
  system=$("$root/scripts/debian-root.sh" "$suite" "${desktop_root_packages[@]}" | tail -n 1)
  archive_in "$suite" "$system"
done
package_in "${desktop_root_suites[-1]}" "$system"
say "done"
