# shellcheck shell=bash
# The X display the scripts show windows on: a virtual X server (Xvfb) on a
# free display number, and the openbox window manager on it, so windows get
# their frames and title bars and take the keyboard focus as on a desktop.
# Sourced by the scripts in scripts/; needs xvfb, xauth (for xvfb-run users),
# x11-utils and openbox.
#
#   x_display_start WIDTHxHEIGHTxDEPTH [--no-window-manager]
#       starts both, waits until they are ready and exports DISPLAY
#   x_display_stop
#       ends them again (call it from the script's exit trap)
#   x_display_shoot WINDOW FILE
#       saves a PNG of the window with its frame (as the window manager
#       draws it), cut out of the screen
#
# Xvfb picks the display number itself (-displayfd), so two runs at the same
# time never take the same one.

x_display_pids=()

x_display_start() {
  local geometry=$1 window_manager=1 number_file display=
  [[ ${2:-} != --no-window-manager ]] || window_manager=0
  number_file=$(mktemp "${TMPDIR:-/tmp}/velkrin-display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  x_display_pids+=($!)
  # Xvfb writes its display number once it takes connections.
  for _ in $(seq 200); do
    display=$(head -n 1 "$number_file")
    [[ -n $display ]] && break
    kill -0 "${x_display_pids[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [[ -z $display ]]; then
    echo "error: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=:$display
  ((window_manager)) || return 0
  local log started=$SECONDS
  log=$(mktemp "${TMPDIR:-/tmp}/velkrin-openbox.XXXXXX")
  openbox >"$log" 2>&1 &
  x_display_pids+=($!)
  # openbox announces itself on the root window once it manages the screen;
  # on a machine whose cores are busy that can take some seconds.
  while ((SECONDS - started < 30)); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      rm -f "$log"
      return 0
    fi
    kill -0 "${x_display_pids[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  echo "error: openbox did not start on $DISPLAY ($( kill -0 "${x_display_pids[-1]}" 2>/dev/null && echo "still starting after $((SECONDS - started)) s" || echo "it ended")); it said:" >&2
  cat "$log" >&2
  rm -f "$log"
  return 1
}

x_display_stop() {
  local pid
  for pid in "${x_display_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${x_display_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_display_pids=()
}

x_display_shoot() {
  local info x y w h top left right bottom
  info=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  w=$(awk '/Width:/ {print $2}' <<<"$info")
  h=$(awk '/Height:/ {print $2}' <<<"$info")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage "$2"
  echo "wrote $2"
}
