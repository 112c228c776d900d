#!/usr/bin/env bash
# Proves the Windows installer under Wine: a silent install of an earlier
# version, its entry in the list of installed programs and its Start-menu
# shortcut, the installed launcher started through that shortcut (its
# window, its Setting.ini written beside it on close; while it runs, the
# installer and the uninstaller give up), this version installed silently
# over it (Setting.ini, a language file of the player's and a shipped one
# the player changed kept), and the silent uninstall (program, entry and
# shortcut gone; Setting.ini and the player's files left).
#
#   scripts/test-installer.sh [BUILD_FOLDER]     (default: build-windows-release)
#
# Makes the installer from the launcher laid out in BUILD_FOLDER
# (scripts/build-windows.sh). Run with WINEPREFIX and DISPLAY set (as
# scripts/test-windows.sh does), it uses that Wine prefix and display;
# otherwise it makes its own.
set -euo pipefail
started=$SECONDS
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows-release}")
say() { printf '== [installer %3d s] %s\n' "$((SECONDS - started))" "$*"; }
# shellcheck source=lib/version.sh
source "$root/scripts/lib/version.sh"
version=$(project_version "$root")

work=$(mktemp -d "${TMPDIR:-/tmp}/velkrin-installer.XXXXXX")
own_wine=0
[[ -n ${WINEPREFIX:-} && -n ${DISPLAY:-} ]] || own_wine=1
# shellcheck source=lib/x-display.sh
source "$root/scripts/lib/x-display.sh"
# shellcheck source=lib/wine-env.sh
source "$root/scripts/lib/wine-env.sh"
# shellcheck disable=SC2317 # called through the trap
cleanup() {
  if ((own_wine)); then
    wine_env_stop
    x_display_stop
  fi
  rm -rf "$work"
}
trap cleanup EXIT
if ((own_wine)); then
  # shellcheck source=packages.sh
  source "$root/scripts/packages.sh"
  "$root/scripts/ensure-packages.sh" "${wine_packages[@]}" "${display_packages[@]}" "${installer_packages[@]}" "${screen_packages[@]}"
  x_display_start 1280x1024x24 --no-window-manager
  wine_env_start "$work"
  wine_env_boot
fi

installer=$("$root/scripts/make-installer.sh" "$build" | tail -n 1)
# The same files as an earlier version, 0.9.0, to install over (quickly
# compressed: only this test uses it; made again only when the installer's
# inputs change).
earlier=$build/installer-0.9.0/VelkrinLauncher-0.9.0-win64-setup.exe
if [[ ! -f $earlier || $(cat "$build/installer-0.9.0/inputs.sha256" 2>/dev/null) != "$(cat "$build/installer-inputs.sha256")" ]]; then
  mkdir -p "$build/installer-0.9.0"
  sed -e 's/^!define VELKRIN_VERSION .*/!define VELKRIN_VERSION "0.9.0"/' \
    -e 's/^!define VELKRIN_VERSION_QUAD .*/!define VELKRIN_VERSION_QUAD "0.9.0.0"/' \
    "$build/release/installer-release.nsh" >"$build/installer-0.9.0/release.nsh"
  makensis -V1 -X"SetCompressor /FINAL zlib" -DRELEASE="$build/installer-0.9.0/release.nsh" \
    -DFILES="$build/installer-files.nsh" -DOUTFILE="$earlier" "$root/resources/velkrin-launcher.nsi"
  cp "$build/installer-inputs.sha256" "$build/installer-0.9.0/inputs.sha256"
fi

# The user's folders in the prefix (Wine names the user as the system does).
user_windows="C:\\users\\$(id -un)"
user_folder=$WINEPREFIX/drive_c/users/$(id -un)
target=$user_folder/AppData/Local/Programs/Velkrin\ Launcher
target_windows="$user_windows\\AppData\\Local\\Programs\\Velkrin Launcher"
shortcut="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Velkrin Launcher.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VelkrinLauncher'
# The entry's values, read once after each step (each Wine start costs).
entries=
read_entries() { entries=$(wine reg query "$key" 2>/dev/null | tr -d '\r' || true); }
entry() { sed -n "s/^ *$1 *REG_[A-Z]* *//p" <<<"$entries"; }
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
verdict() { # PASS_TEXT FAIL_TEXT CONDITION...
  local pass=$1 failure=$2
  shift 2
  if "$@"; then echo "$pass"; else fail "$failure"; fi
}
expect_entry() { # NAME VALUE
  local value
  value=$(entry "$1")
  if [[ $value == "$2" ]]; then echo "  $1: $value"; else fail "$1 in the installed programs is \"$value\", not \"$2\""; fi
}

say "silent install of 0.9.0"
wine "$earlier" /S
read_entries
[[ -f $target/velkrin-launcher.exe ]] || fail "no velkrin-launcher.exe in $target"
echo "the entry in the installed programs:"
expect_entry DisplayName "Velkrin Launcher"
expect_entry DisplayVersion 0.9.0
expect_entry DisplayIcon "$target_windows\\velkrin-launcher.exe,0"
expect_entry QuietUninstallString "\"$target_windows\\uninstall.exe\" /S"
verdict "the Start-menu shortcut: $shortcut" "no Start-menu shortcut $shortcut" test -f "$shortcut"

say "the installed launcher, started through its shortcut"
[[ ! -e $target/Setting.ini ]] || fail "the install left a Setting.ini"
wine start /unix "$shortcut"
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Launcher Velkrin Build 2215$' | head -n 1) || true
if [[ -z $window ]]; then
  fail "the installed launcher showed no window"
else
  echo "its window: $(xwininfo -id "$window" | awk '/Width/{w=$2}/Height/{h=$2}END{print w "x" h}')"
  sleep 1
  # While it runs (on Windows its files are locked), neither an install over
  # it nor the uninstaller touches anything: a silent one gives up (with
  # exit code 2; an interactive one asks the player to close it).
  say "installing $version and uninstalling while the launcher runs"
  code=0
  wine "$installer" /S || code=$?
  read_entries
  verdict "the installer gave up (exit code $code), 0.9.0 stays" \
    "the installer did not give up while the launcher ran (exit code $code, version $(entry DisplayVersion))" \
    test "$code" = 2 -a "$(entry DisplayVersion)" = 0.9.0
  # The uninstaller runs on from a copy in the temporary folder
  # (~nsu*.tmp), whose end is waited for.
  wine "$target/uninstall.exe" /S
  for _ in $(seq 300); do pgrep -f '~nsu' >/dev/null || break; sleep 0.1; done
  verdict "the uninstaller gave up, the launcher stays" "the uninstaller removed files while the launcher ran" \
    test -f "$target/velkrin-launcher.exe" -a -f "$target/uninstall.exe" -a -f "$target/Language/English.lng"
  xdotool windowfocus --sync "$window" key alt+F4
  for _ in $(seq 100); do xdotool search --onlyvisible --name '^Launcher Velkrin Build 2215$' >/dev/null || break; sleep 0.1; done
  for _ in $(seq 100); do [[ -f $target/Setting.ini ]] && break; sleep 0.1; done
fi
if [[ -f $target/Setting.ini ]]; then
  echo "it wrote its Setting.ini beside itself on close"
else
  fail "the installed launcher wrote no Setting.ini in $target"
fi
# A player's settings and a language file of their own.
printf '[main]\r\nFolderPath=C:\\Games\\Velkrin\r\nSaveRunOptions=1\r\nLanguage=0\r\n' >"$target/Setting.ini"
cp "$target/Setting.ini" "$work/Setting.ini"
cp "$target/Language/English.lng" "$target/Language/Mine.lng"
# A translator's change to a shipped language file.
printf 'Русский (мой перевод)\r\n' >>"$target/Language/Russian.lng"
cp "$target/Language/Russian.lng" "$work/Russian.lng"

say "silent install of $version over it"
wine "$installer" /S
read_entries
expect_entry DisplayVersion "$version"
[[ -f $target/velkrin-launcher.exe && -f $target/THIRD-PARTY-NOTICES.txt ]] || fail "the launcher's files are not all in $target"
verdict "Setting.ini kept" "Setting.ini changed by the install" cmp -s "$work/Setting.ini" "$target/Setting.ini"
verdict "the player's language file kept" "the player's language file is gone" test -f "$target/Language/Mine.lng"
verdict "the translator's Russian.lng kept, not replaced by the shipped one" \
  "the translator's Russian.lng was replaced or removed" cmp -s "$work/Russian.lng" "$target/Language/Russian.lng"
verdict "the unchanged English.lng is the new version's" "English.lng is not the shipped one" \
  cmp -s "$build/package/VelkrinLauncher/Language/English.lng" "$target/Language/English.lng"

say "silent uninstall"
# The entry's quiet command: "PROGRAM" ARGUMENTS. The uninstaller runs on
# from a copy in the temporary folder: wait for it.
quiet=$(entry QuietUninstallString)
program=${quiet#\"}
program=${program%%\"*}
read -r -a arguments <<<"${quiet#\""$program"\"}"
wine "$program" "${arguments[@]}"
for _ in $(seq 300); do
  [[ ! -f $target/velkrin-launcher.exe && ! -f $target/uninstall.exe && ! -e $shortcut ]] && break
  sleep 0.1
done
# Removing the entry is its last step.
for _ in $(seq 10); do
  read_entries
  [[ -z $(entry DisplayName) ]] && break
  sleep 0.5
done
verdict "the entry is gone" "the entry in the installed programs is still there" test -z "$(entry DisplayName)"
verdict "the shortcut is gone" "the Start-menu shortcut is still there" test ! -e "$shortcut"
left=$(cd "$target" && find . -type f | sort | tr '\n' ' ')
if [[ $left == "./Language/Mine.lng ./Language/Russian.lng ./Setting.ini " ]]; then
  echo "left in $target: only the player's Setting.ini and language files (their own, and the changed Russian.lng)"
else
  fail "left in $target: $left (expected only ./Language/Mine.lng, ./Language/Russian.lng and ./Setting.ini)"
fi
cmp -s "$work/Setting.ini" "$target/Setting.ini" || fail "Setting.ini changed by the uninstall"

say "done"
exit "$status"
