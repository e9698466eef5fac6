#!/usr/bin/env bash
# The desktop window under a private X server: F11 makes it fullscreen and back, and the next run
# opens as the last one left it (fullscreen, or the window's size). bash window_state_test.sh QUORREL
set -uo pipefail
quorrel="$1"
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/testing/private_x_server.sh"
open_private_window_session xdotool identify

# Runs the game for a few seconds and presses F11 once its window shows; the screenshot is the
# window's own drawing at the end, so its size is the window's.
run() {  # run NAME PRESS(yes|no) [options...]
  local name="$1" press="$2"
  shift 2
  "$quorrel" --screenshot "$work/$name.png" --seconds 5 "$@" >"$work/$name.log" 2>&1 &
  game=$!
  if [ "$press" = yes ]; then
    local window=""
    for _ in $(seq 100); do
      window=$(xdotool search --onlyvisible --name '^Quorrel$' 2>/dev/null | head -n1)
      [ -n "$window" ] && break
      sleep 0.1
    done
    [ -n "$window" ] || fail "$name: no window appeared: $(cat "$work/$name.log")"
    # SDL may make the window again for its renderer: find the one that stays.
    sleep 1.5
    window=$(xdotool search --onlyvisible --name '^Quorrel$' 2>/dev/null | tail -n1)
    # Keys go where the pointer is while no window manager gives focus.
    xdotool mousemove --window "$window" 50 50 key F11
  fi
  wait "$game" || fail "$name: the game exited with $?: $(cat "$work/$name.log")"
  game=""
}
size_of() { identify -format '%wx%h' "$work/$1.png"; }

run first yes --width 800 --height 600
[ "$(size_of first)" = 1280x720 ] || fail "F11 did not fill the screen: $(size_of first)"
run second no
[ "$(size_of second)" = 1280x720 ] || fail "the next run did not open fullscreen: $(size_of second)"
run third yes
[ "$(size_of third)" = 800x600 ] || fail "F11 did not return to the 800x600 window: $(size_of third)"
run fourth no
[ "$(size_of fourth)" = 800x600 ] || fail "the window's size was not remembered: $(size_of fourth)"
echo "all passed"
