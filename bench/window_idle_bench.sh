#!/usr/bin/env bash
# CPU of the game's window while its screen stands still, under a private X server with the software
# renderer: the main menu, and a match paused (its pause button tapped, so nothing moves). Prints
# each as a share of one core beside its goal (menu under 10 %, paused match under 20 %).
#   bash bench/window_idle_bench.sh build/app/quorrel [SECONDS]
set -euo pipefail
quorrel="$(realpath "$1")"
seconds="${2:-10}"
source "$(dirname "$0")/../app/testing/private_x_server.sh"
open_private_window_session xdotool
export SDL_AUDIODRIVER=dummy

# share SCENE GOAL [TAP_X TAP_Y]: the window's CPU over the run after the first two seconds.
share() {
  local scene="$1" goal="$2"
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$quorrel" --scene "$scene" --width 1280 --height 720 --seconds $((seconds + 3)) \
    >"$work/$scene.log" 2>&1 &
  local game=$!
  sleep 2
  if [ $# -ge 4 ]; then xdotool mousemove "$3" "$4" click 1; sleep 0.5; fi
  local ticks_before ticks_after hz
  hz=$(getconf CLK_TCK)
  ticks_before=$(awk '{print $14 + $15}' "/proc/$game/stat")
  sleep "$seconds"
  ticks_after=$(awk '{print $14 + $15}' "/proc/$game/stat")
  [ -n "${IDLE_SHOT:-}" ] && import -window root "$IDLE_SHOT-$scene.png"
  wait "$game" || true
  awk -v d=$((ticks_after - ticks_before)) -v hz="$hz" -v s="$seconds" -v scene="$scene" -v goal="$goal" \
    'BEGIN { printf "%-12s %5.1f %% of a core   (goal: under %d %%)\n", scene, 100 * d / hz / s, goal }'
}
share menu 10
share game4 20 60 52  # the pause button, top left of the table
