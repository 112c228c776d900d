# shellcheck shell=bash
# A headless Wayland compositor (weston) for the scripts that show a window
# under Wayland, as on a Wayland desktop. Sourced by the scripts in
# scripts/; needs weston.
#
#   wayland_display_start RUNTIME_FOLDER [RUN_AS...]
#       starts weston with its socket in RUNTIME_FOLDER (which must be
#       private to the one who runs it), waits until it takes connections
#       and exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY; RUN_AS, when given,
#       is the command prefix to run it as another user (such as setpriv)
#   wayland_display_stop
#       ends it again (call it from the script's exit trap)

wayland_display_pid=

wayland_display_start() {
  local runtime=$1 socket=wayland-velkrin
  shift
  "$@" env XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" \
    --idle-time=0 --no-config >"$runtime/weston.log" 2>&1 &
  wayland_display_pid=$!
  for _ in $(seq 200); do
    [[ -S $runtime/$socket ]] && break
    kill -0 "$wayland_display_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! -S $runtime/$socket ]]; then
    echo "error: weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    return 1
  fi
  export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket
}

wayland_display_stop() {
  [[ -n $wayland_display_pid ]] || return 0
  # weston runs under the RUN_AS prefix: end the whole group of its
  # children (pkill by parent), then the prefix.
  pkill -P "$wayland_display_pid" 2>/dev/null || true
  kill "$wayland_display_pid" 2>/dev/null || true
  wait "$wayland_display_pid" 2>/dev/null || true
  wayland_display_pid=
}
