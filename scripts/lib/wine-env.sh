# shellcheck shell=bash
# The Wine the Windows build is proven under: a fresh prefix in a folder of
# the caller's, in the locale of a Russian player (ANSI code page 1251, OEM
# code page 866), without Mono, Gecko or menu entries on the host. Sourced
# by the scripts in scripts/; needs wine, wine64 and locales.
#
#   wine_env_start FOLDER
#       exports the environment: WINEPREFIX=FOLDER/prefix (made on first
#       use), the Russian locale (built into FOLDER when the system lacks it)
#   wine_env_boot
#       makes the prefix now, with one Wine server kept for the whole run,
#       so each later program starts in a fraction of a second
#   wine_env_stop
#       ends the prefix's Wine server and waits for its programs to end
#   windows_path PATH
#       the Windows form of a Linux path (Wine shows the root as drive Z:)

wine_env_start() {
  local folder=$1
  export WINEPREFIX=$folder/prefix
  export WINEDEBUG=-all
  # No Mono or Gecko (nothing here needs them, and their installers would
  # ask), and no menu entries or file associations on the host for the
  # shortcuts made in the prefix.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  # Wine takes its code pages from the C library's locale: LC_ALL=ru_RU.UTF-8
  # gives ANSI 1251 and OEM 866. The locale must exist for Russian file names
  # to work (without it Wine still reads the code page from LC_ALL, but
  # converts file names to ASCII and fails on Russian ones), so it is built
  # into the folder when the system lacks it.
  if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
    mkdir -p "$folder/locale"
    localedef -c -i ru_RU -f UTF-8 "$folder/locale/ru_RU.UTF-8" >/dev/null 2>&1 || true
    export LOCPATH=$folder/locale
  fi
  # (The shell itself cannot switch to a locale built into the folder, and
  # would say so: only its child processes use it.)
  export LC_ALL=ru_RU.UTF-8 2>/dev/null
}

wine_env_boot() {
  mkdir -p "$WINEPREFIX"
  wineserver -p
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/velkrin-wineboot.XXXXXX")
  if ! wine wineboot -i >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

wine_env_stop() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
