#!/usr/bin/env bash
# Headless devices on a real local network: each in its own network namespace, one interface each
# on a bridge in a namespace of its own, all made here and removed on exit.
#   bash lan_network_test.sh QUORREL
# Skips (77) when network namespaces cannot be made (not root, no iproute2).
set -uo pipefail
quorrel="$1"
id="ql$$r$RANDOM"  # unique per run: runs in parallel never share a namespace
subnet=10.213.0
work=$(mktemp -d)
pids=()
namespaces=()
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  for ns in "${namespaces[@]}"; do ip netns del "$ns" 2>/dev/null; done
  [ -n "${QUORREL_KEEP_TEST_FILES:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

make_namespace() { ip netns add "$1" 2>/dev/null && namespaces+=("$1"); }

if [ "$(id -u)" -ne 0 ] || ! command -v ip >/dev/null || ! make_namespace "${id}sw"; then
  echo "SKIP: network namespaces cannot be made here (needs root and iproute2)"
  exit 77
fi
# Rooms run side by side, each on a bridge of its own so that no joiner hears another room's host.
for bridge in br0 br1 br2; do
  ip -n "${id}sw" link add "$bridge" type bridge && ip -n "${id}sw" link set "$bridge" up || { echo "FAIL: no bridge"; exit 1; }
done

# device K: namespace ${id}dK with address $subnet.(K+1) on bridge BRIDGE.
add_device() {
  local k=$1 bridge=$2 ns="${id}d$1"
  make_namespace "$ns" || { fail "namespace $ns"; return; }
  ip -n "${id}sw" link add "v$k" type veth peer name eth0 netns "$ns"
  ip -n "${id}sw" link set "v$k" master "$bridge" up
  ip -n "$ns" link set lo up
  ip -n "$ns" addr add "$subnet.$((k + 1))/24" dev eth0
  ip -n "$ns" link set eth0 up
}
for k in 0 1 2 3 4; do add_device "$k" br0; done   # the flooded room and the flooding program
for k in 5 6 7 8; do add_device "$k" br1; done     # the seeded room, then the vanishing host
for k in 9 10 11 12; do add_device "$k" br2; done  # the crash

# start NAME K ARGS...: quorrel in device K's namespace with its own data folder; its pid in $started.
start() {
  local name=$1 k=$2
  shift 2
  mkdir -p "$work/data$k"
  ip netns exec "${id}d$k" env XDG_DATA_HOME="$work/data$k" "$quorrel" --headless "$@" >"$work/$name.out" 2>"$work/$name.err" &
  started=$!
  pids+=("$started")
}

# finish SECONDS PID...: waits for each; one still running at the deadline is killed (code 124).
finish() {
  local deadline=$((SECONDS + $1)) pid
  shift
  codes=()
  for pid in "$@"; do
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      kill -9 "$pid"
      wait "$pid" 2>/dev/null
      codes+=(124)
    else
      wait "$pid"
      codes+=($?)
    fi
  done
}

# room NAME BASE ARGS...: a host on device BASE and joiners on the next three, outputs NAME-0 ..
# NAME-3; their pids in $room.
room() {
  local name=$1 base=$2 k
  shift 2
  start "$name-0" "$base" --lan-host --wait 30 "$@"
  room=("$started")
  for k in 1 2 3; do
    start "$name-$k" $((base + k)) --lan-join --wait 30
    room+=("$started")
  done
}

lines_when() {  # lines_when FILE N SECONDS: waits until FILE has N lines
  local deadline=$((SECONDS + $3))
  while [ "$(wc -l < "$1" 2>/dev/null || echo 0)" -lt "$2" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
}

section=$SECONDS
# Three rooms at once: a seeded one, one under a datagram flood, one whose joiner crashes.
room play 5 --matches 2 --seed 11 --wild
play=("${room[@]}")
# Between the matches the host stops for seconds, as a frame can on a busy device: its players
# wait for it instead of giving it up, and play the second match with it.
(while ! grep -q '^1 STATE' "$work/play-0.out" 2>/dev/null; do sleep 0.05; done
  sleep 0.5; kill -STOP "${play[0]}"; sleep 4; kill -CONT "${play[0]}") &
pids+=($!)

# A flood of datagrams from another program changes nothing: the same seed prints the same lines
# as the first match of the seeded room, and each device logs what it ignored.
flood_datagrams() {  # to device K's port: garbage, foreign and broken announcements, one too large
  local to="/dev/udp/$subnet.$1/8597" header='QLAN\x09\x87\x2e\x00\x01\x00\x00\x00\x01\x00\x00\x00'
  printf 'hello, is anybody there?' > "$to"
  printf '\x00' > "$to"
  printf 'QLAN\x01\x02\x03\x04\x01\x00\x00\x00\x01\x00\x00\x00{\x00}\x00' > "$to"  # another key
  printf 'QLAN\x09\x87\x2e\x00\x02\x00\x00\x00\x01\x00\x00\x00{\x00}\x00' > "$to"  # another version
  printf "$header"'{\x00\x22' > "$to"                                          # an odd byte count
  printf "$header"'\x00\xd8{\x00' > "$to"                                      # an unpaired surrogate
  printf "$header"'{\x00\x22\x00' > "$to"                                      # broken JSON
  printf "$header"'{\x00}\x00' > "$to"                                         # no host id
  head -c 2000 /dev/zero | tr '\0' 'Q' > "$to"                                 # over the announcement size
  dd if=/dev/zero bs=5000 count=1 status=none > "$to"                          # over the transport's limit
}
ip netns exec "${id}d4" bash -c "$(declare -f flood_datagrams); subnet=$subnet
  while [ ! -e '$work/flood.stop' ]; do for k in 1 2 3 4; do flood_datagrams \$k 2>/dev/null; done; sleep 0.01; done" &
flooder=$!
pids+=("$flooder")
room flood 0 --matches 1 --seed 11 --wild
flood=("${room[@]}")

# A joiner that crashes mid-match and starts again from the same address is the same player: the
# host hands its new connection the old one's place, gives it the match, and all end alike.
room crash 9 --matches 1 --seed 5
crash=("${room[@]}")
lines_when "$work/crash-0.out" 6 30
kill -9 "${crash[3]}"
wait "${crash[3]}" 2>/dev/null
start crash-3b 12 --lan-join --host-address "$subnet.10" --wait 30
crash[3]=$started

finish 150 "${play[@]}"
for k in 0 1 2 3; do
  [ "${codes[$k]}" -eq 0 ] || fail "device $k of the seeded room exited with ${codes[$k]}: $(tail -n 3 "$work/play-$k.err")"
  cmp -s "$work/play-0.out" "$work/play-$k.out" ||
    fail "device $k printed other lines than the host: $(diff "$work/play-0.out" "$work/play-$k.out" | head -n 4; grep -h "did not move\|restored\|Dropped" "$work/play-$k.err" | head -n 3)"
done
[ "$(grep -cE '^[12] STATE [0-9a-f]{16}$' "$work/play-0.out")" -eq 2 ] || fail "the host printed no state for each match"
grep -qE '^1 1 [0-3] (-2|-4)$' "$work/play-0.out" || fail "the first match does not start with a draw"
grep -qE '^2 [0-9]+ [0-3] WIN$|^2 [0-9]+ CAP$' "$work/play-0.out" || fail "the second match has no end"
echo "seeded room: $((SECONDS - section)) s"

finish 60 "${flood[@]}"
room_codes=("${codes[@]}")
touch "$work/flood.stop"
finish 10 "$flooder"
grep '^1 ' "$work/play-0.out" > "$work/first-match"
for k in 0 1 2 3; do
  [ "${room_codes[$k]}" -eq 0 ] || fail "device $k of the flooded room exited with ${room_codes[$k]}: $(tail -n 3 "$work/flood-$k.err")"
  cmp -s "$work/first-match" "$work/flood-$k.out" || fail "device $k printed other lines under the flood: $(diff "$work/first-match" "$work/flood-$k.out" | head -n 5)"
done
grep -q "Ignored a datagram" "$work/flood-0.err" || fail "the host logged nothing it ignored"
grep -q "over the transport's size limit" "$work/flood-0.err" || fail "the host did not log the datagram over the limit"
grep -q "Ignored an announcement" "$work/flood-1.err" || fail "a joiner logged no broken announcement"

finish 60 "${crash[@]}"
for k in 0 1 2 3; do
  [ "${codes[$k]}" -eq 0 ] || fail "device $k of the crash room exited with ${codes[$k]}"
done
host_state=$(grep -E '^1 STATE ' "$work/crash-0.out")
[ -n "$host_state" ] || fail "the crash room's host decided no match"
for out in crash-1 crash-2 crash-3b; do
  [ "$(grep -E '^1 STATE ' "$work/$out.out")" = "$host_state" ] || fail "$out ended otherwise than the host: $(tail -n 2 "$work/$out.out")"
done
grep -q "replaced by\|DisconnectEvent" "$work/crash-0.err" || fail "the host never noticed the crash"
echo "three rooms: $((SECONDS - section)) s"; section=$SECONDS

# A host that vanishes mid-match: every joiner says so and stops within seconds.
room vanish 5 --matches 3 --seed 9
lines_when "$work/vanish-0.out" 4 30
kill -9 "${room[0]}"
wait "${room[0]}" 2>/dev/null
finish 15 "${room[1]}" "${room[2]}" "${room[3]}"
for k in 0 1 2; do
  [ "${codes[$k]}" -eq 1 ] || fail "joiner $((k + 1)) exited with ${codes[$k]} after the host vanished"
  grep -q "the host left" "$work/vanish-$((k + 1)).err" || fail "joiner $((k + 1)) did not say the host left"
done
echo "vanished host: $((SECONDS - section)) s"

[ "$failures" -eq 0 ] && echo "all local network checks passed"
exit $((failures > 0))
