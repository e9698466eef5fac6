# Sourced by the scripts that need a real window.
#
# open_private_window_session TOOL...: skips the script (exit 77) when a tool is missing, makes the
# temporary folder $work, starts a private X server and arranges that the game whose pid is in $game,
# the X server and $work are gone when the script exits. The game's data goes to $work/data.
open_private_window_session() {
  for tool in Xvfb "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
  work=$(mktemp -d)
  xvfb=""
  game=""
  trap close_private_window_session EXIT
  start_private_x_server "$work" || { echo "FAIL: no X server"; exit 1; }
  export XDG_DATA_HOME="$work/data"
  # Under the leak checker: the X11, D-Bus and GL driver libraries that a window loads keep a few
  # allocations for the life of the process; the game's own code is leak-checked by the other tests.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

close_private_window_session() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# start_private_x_server WORKDIR starts Xvfb on a display number it picks itself, sets xvfb (its pid)
# and DISPLAY, and points SDL at X11. Returns 1 with Xvfb's own words when it does not come up.
start_private_x_server() {
  local work="$1"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -s "$work/display" ]; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")" SDL_VIDEODRIVER=x11
  unset WAYLAND_DISPLAY
}
