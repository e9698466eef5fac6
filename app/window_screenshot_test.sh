#!/usr/bin/env bash
# A real window under a private X server, showing a running match: the game's own screenshot of its
# window and a capture of the X screen taken while it runs must both show the felt and the draw
# pile where the table puts them: bash window_screenshot_test.sh QUORREL
set -uo pipefail
quorrel="$1"
source "$(dirname "$0")/testing/private_x_server.sh"
open_private_window_session import convert identify

# "r,g b" of a pixel; black when the picture gives no colour there (an empty screen is grey).
colour_at() {
  local colour
  colour=$(convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null | sed -n 's/^srgba\?(\([0-9]*,[0-9]*,[0-9]*\).*/\1/p')
  echo "${colour:-0,0,0}"
}
# The felt is green above all; a card back is blue above all. Points are from the top left.
is_felt() { IFS=, read -r r g b <<<"$(colour_at "$1" "$2" "$3")"; [ "$g" -gt $((r + 25)) ] && [ "$g" -gt $((b + 15)) ]; }
is_card_back() { IFS=, read -r r g b <<<"$(colour_at "$1" "$2" "$3")"; [ "$b" -gt $((r + 40)) ] && [ "$b" -gt $((g + 20)) ]; }
deck_point="540 300"
felt_points=("400 250" "900 450")

# Long enough at the display's pace for the deal to end and the capture to find the window.
"$quorrel" --scene game4 --screenshot "$work/window.png" --seconds 8 >"$work/game.log" 2>&1 &
game=$!
captured=no
while kill -0 "$game" 2>/dev/null; do
  # shellcheck disable=SC2086
  if import -window root "$work/screen.png" 2>/dev/null && is_felt "$work/screen.png" 400 250 &&
    is_card_back "$work/screen.png" $deck_point; then
    captured=yes
    break
  fi
  sleep 0.2
done
wait "$game"
code=$?
game=""

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$code" -eq 0 ] || fail "the game exited with $code: $(cat "$work/game.log")"
[ "$captured" = yes ] || fail "the X screen never showed the table while the game ran"
[ -s "$work/window.png" ] || fail "the game wrote no screenshot: $(cat "$work/game.log")"
if [ "$failures" -eq 0 ]; then
  for picture in window screen; do
    colours=$(identify -format '%k' "$work/$picture.png")
    [ "$colours" -gt 10 ] || fail "the $picture picture looks blank ($colours colours)"
    size=$(identify -format '%wx%h' "$work/$picture.png")
    [ "$size" = "1280x720" ] || fail "the $picture picture is $size"
    for point in "${felt_points[@]}"; do
      # shellcheck disable=SC2086
      is_felt "$work/$picture.png" $point || fail "the $picture picture has no felt at ($point)"
    done
    # shellcheck disable=SC2086
    is_card_back "$work/$picture.png" $deck_point || fail "the $picture picture has no draw pile at ($deck_point)"
  done
fi
[ "$failures" -eq 0 ] || exit 1
echo "all passed"
