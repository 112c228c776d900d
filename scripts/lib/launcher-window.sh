# shellcheck shell=bash
# The launcher's window on the X display, started and closed as a user
# would. Sourced by scripts/test-package.sh (the installed launcher) and
# scripts/test-linux-archive.sh (the portable one); needs xdotool and
# x11-utils, and DISPLAY (scripts/lib/x-display.sh).
#
#   launcher_start LOG COMMAND [ARG...]
#       starts COMMAND in the background (its output to LOG), waits up to
#       30 s for the launcher's main window and prints its title and size;
#       sets launcher_pid (COMMAND's process) and launcher_window (the
#       window's id); fails when no window shows
#   launcher_close
#       closes the window as a user would (Alt+F4: the close writes the
#       settings) and waits for the process to end; fails when it does not
#   launcher_choose_language SETTING_INI N
#       makes SETTING_INI remember the language at list position N, by its
#       position alone (the launcher keeps a position only when the list is
#       that long)
#   launcher_expect_language SETTING_INI N
#       fails unless SETTING_INI remembers the language at list position N

launcher_title='^Launcher Velkrin Build 2215$'

launcher_start() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  launcher_pid=$!
  launcher_window=$(timeout 30 xdotool search --sync --onlyvisible --name "$launcher_title" | head -n 1) || true
  if [[ -z $launcher_window ]]; then
    echo "error: the launcher showed no window" >&2
    cat "$log" >&2
    kill "$launcher_pid" 2>/dev/null || true
    return 1
  fi
  echo "window shown: $(xwininfo -id "$launcher_window" | awk -F'"' '/xwininfo/ {print $2}')" \
    "($(xwininfo -id "$launcher_window" | awk '/geometry/ {print $2}'))"
}

launcher_close() {
  sleep 1
  xdotool windowactivate --sync "$launcher_window" key --clearmodifiers alt+F4
  for _ in $(seq 100); do
    kill -0 "$launcher_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$launcher_pid" 2>/dev/null; then
    echo "error: the launcher did not close" >&2
    kill "$launcher_pid"
    return 1
  fi
  wait "$launcher_pid" || true
}

launcher_choose_language() {
  # The position alone, as an older launcher leaves it: a remembered file
  # name would win over it.
  sed -i -e "s/^Language=[0-9]*"$'\r'"\$/Language=$2"$'\r'"/" -e '/^LanguageFile=/d' "$1"
}

launcher_expect_language() {
  if ! grep -q "^Language=$2"$'\r$' "$1"; then
    echo "error: $1 does not remember language $2" >&2
    return 1
  fi
}
