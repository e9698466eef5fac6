# Sourced by the scripts that need a real window: start_private_x_server WORKDIR starts Xvfb on a
# display number it picks itself, sets xvfb (its pid, for the caller's cleanup) and DISPLAY, and
# points SDL at X11. Returns 1 with Xvfb's own words when it does not come up.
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
