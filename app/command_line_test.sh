#!/usr/bin/env bash
# The executable's exit codes and messages, and a headless screenshot: bash command_line_test.sh QUORREL
set -uo pipefail
quorrel="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE TEXT ARGS...: runs the game without a display; TEXT (if any) must be in its output.
expect() {
  local code=$1 text=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" "$quorrel" "$@" >"$work/out" 2>&1
  local got=$?
  [ "$got" -eq "$code" ] || fail "quorrel $* exited with $got, not $code: $(cat "$work/out")"
  [ -z "$text" ] || grep -qF -- "$text" "$work/out" || fail "quorrel $* did not say \"$text\": $(cat "$work/out")"
}

expect 0 "usage: quorrel" --help
expect 2 "unknown option \"--fullscreen\"" --fullscreen
expect 2 "usage: quorrel" --frames
expect 2 "not both" --frames 2 --seconds 1
expect 3 "quorrel: no display found (DISPLAY is not set); run under a desktop session, or use --headless / --screenshot FILE"
expect 0 "" --headless --seconds 2
expect 0 "" --headless --screenshot "$work/shot.png" --frames 3 --width 640 --height 360
expect 1 "cannot write" --headless --screenshot "$work/no/such/dir/shot.png"
expect 2 "--autoplay runs only with --headless" --autoplay 1
expect 2 "there is no scene \"nowhere\"" --headless --scene nowhere

# One game per data folder: while another holds the folder's lock, a start says so and saves nothing.
mkdir -p "$work/data/quorrel"
exec 9>"$work/data/quorrel/quorrel.lock"
flock -n 9 || fail "the test could not take the data folder's lock"
before=$(ls "$work/data/quorrel" | sort)
expect 4 "another game is already running on the data directory $work/data/quorrel; close it first" --headless --seconds 2
[ "$(ls "$work/data/quorrel" | sort)" = "$before" ] || fail "a second game touched the data folder"
# A link opened meanwhile is left for the running game instead.
expect 0 "the link was passed to the game already running" --open-link "quorrel://invited/amy"
[ "$(cat "$work/data/quorrel/OpenedLink.txt" 2>/dev/null)" = "quorrel://invited/amy" ] || fail "the link was not left for the running game"
rm -f "$work/data/quorrel/OpenedLink.txt"
exec 9>&-
expect 0 "" --headless --seconds 2

# Headless matches: one line per move, a winner or the turn cap, the same lines for the same seed.
"$quorrel" --headless --autoplay 2 --seed 7 --wild > "$work/first.log" 2>/dev/null || fail "autoplay failed"
"$quorrel" --headless --autoplay 2 --seed 7 --wild > "$work/second.log" 2>/dev/null
grep -qE '^1 1 [0-3] (-2|-4)$' "$work/first.log" || fail "autoplay does not start with a draw: $(head -n 2 "$work/first.log")"
[ "$(grep -cE '^2 [0-9]+ ([0-3] WIN [0-9]+|CAP)$' "$work/first.log")" -eq 1 ] || fail "the second match has no end"
cmp -s "$work/first.log" "$work/second.log" || fail "two autoplay runs with the same arguments differ"

# Replays: every decided autoplay match kept, each rebuilt to the same lines; a damaged one fails.
expect 2 "--replays goes with --autoplay" --headless --replays "$work/replays"
expect 2 "--replay runs only with --headless" --replay "$work/none.json"
"$quorrel" --headless --autoplay 3 --seed 5 --team --replays "$work/replays" > "$work/recorded.log" 2>/dev/null
kept=$(ls "$work"/replays/Replays/*.json 2>/dev/null | wc -l)
[ "$kept" -eq "$(grep -c ' WIN ' "$work/recorded.log")" ] || fail "$kept replays kept for $(grep -c ' WIN ' "$work/recorded.log") decided matches"
match=0
for replay in $(ls "$work"/replays/Replays/*.json | sort); do
  match=$((match + 1))
  while ! grep -qE "^$match [0-9]+ [0-3] WIN" "$work/recorded.log"; do match=$((match + 1)); done
  "$quorrel" --headless --replay "$replay" > "$work/replayed.log" 2>/dev/null || fail "$replay did not replay"
  grep -E "^$match " "$work/recorded.log" | sed "s/^$match /1 /" | cmp -s - "$work/replayed.log" ||
    fail "$replay replays differently from match $match"
done
echo '{"format": 1}' > "$work/broken.json"
expect 2 "\"build\" is not a text" --headless --replay "$work/broken.json"

# Online matches of four devices in one process: the master's moves, then agreement per match.
expect 2 "--simulate-online runs only with --headless" --simulate-online
expect 2 "--humans" --headless --simulate-online --humans 1,2
"$quorrel" --headless --simulate-online --matches 2 --seed 11 --humans 0,1,3 --delay 0.02-0.1 --loss 0.05 \
  > "$work/online.log" 2>/dev/null || fail "the online simulation diverged: $(grep -v '^[0-9]* [0-9]* ' "$work/online.log")"
[ "$(grep -cE '^[12] AGREE$' "$work/online.log")" -eq 2 ] || fail "not every online match agreed"

# A headless online player: its options are checked before anything connects.
expect 2 "--bot runs only with --headless" --bot --server 127.0.0.1:5222
expect 2 "--bot needs --server HOST:PORT" --headless --bot
expect 2 "--server: the server port must be a number from 1 to 65535" --headless --bot --server 127.0.0.1:99999
expect 2 "--user needs a usable player id" --headless --bot --server 127.0.0.1:5222 --user ""
expect 2 "--server goes with --bot or --simulate-online" --headless --server 127.0.0.1:5222
expect 2 "--server needs --chat-key FILE" --headless --bot --server 127.0.0.1:5222
expect 2 "--cloud goes with --bot" --headless --cloud 127.0.0.1:8080
expect 2 "give only one of --chat-key and --cloud" --headless --bot --server 127.0.0.1:5222 --chat-key k --cloud 127.0.0.1:8080
expect 2 "plays as its account, not --user" --headless --bot --server 127.0.0.1:5222 --cloud 127.0.0.1:8080 --user ann
expect 1 "the cloud server refused the sign-in" --headless --bot --server 127.0.0.1:5222 --cloud 127.0.0.1:1
expect 2 "--bot takes one --server address" --headless --bot --server 127.0.0.1:5222,127.0.0.1:5223 --chat-key k

if [ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  fail "the headless screenshot is not a PNG"
elif command -v identify >/dev/null; then
  size=$(identify -format '%wx%h' "$work/shot.png")
  [ "$size" = "640x360" ] || fail "the screenshot is $size, not 640x360"
  colours=$(identify -format '%k' "$work/shot.png")
  [ "$colours" -gt 10 ] || fail "the screenshot looks blank ($colours colours)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "all passed"
