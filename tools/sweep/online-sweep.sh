#!/usr/bin/env bash
# Plays simulated online matches over a grid of human seats, rules, link delays and losses, in
# parallel processes, and reports how many matches ended with the devices in agreement.
#   tools/sweep/online-sweep.sh [BINARY] [MATCHES_PER_RUN] [JOBS] [BASE_SEED]
# Defaults: build/app/quorrel, 10 matches per run (320 runs: 3,200 matches), 4 jobs, seed 1.
# Not part of CI: it takes minutes. Exits 1 when any match diverged or got stuck; the failing
# command lines are printed so that each can be run again on its own.
set -euo pipefail
cd "$(dirname "$0")/../.."
binary="${1:-build/app/quorrel}"
matches="${2:-10}"
jobs="${3:-4}"
base="${4:-1}"
[[ -x "$binary" ]] || { echo "no game binary at $binary (build it first)" >&2; exit 2; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

runs="$out/runs"
n=0
for humans in 0,1,2,3 0,2 0,1,3 0,1; do
  for rules in "" "--wild" "--team" "--wild --team"; do
    for delay in 0-0 0-0.3 0-0.6 0-0.9; do
      for loss in 0 0.02 0.07 0.14 0.21; do
        n=$((n + 1))
        # A seed per run, spread over the whole range, the same for the same base.
        seed=$(( (base * 1000003 + n * 7919) % 2147483647 ))
        echo "--matches $matches --seed $seed --humans $humans $rules --delay $delay --loss $loss" >> "$runs"
      done
    done
  done
done

start=$(date +%s)
# Each run writes its output to a file of its own; its exit status is kept beside it.
xargs -P "$jobs" -I {} bash -c '
  args="$1"; binary="$2"; dir="$3"
  name=$(printf "%s" "$args" | md5sum | cut -c1-12)
  set +e
  "$binary" --headless --simulate-online $args > "$dir/$name.out" 2>&1
  echo "$? $args" > "$dir/$name.rc"
' _ {} "$binary" "$out" < "$runs"
seconds=$(( $(date +%s) - start ))

agreed=$(cat "$out"/*.out | grep -c " AGREE$" || true)
diverged=$(cat "$out"/*.out | grep -c " DIVERGED" || true)
stuck=$(cat "$out"/*.out | grep -c " DIVERGED stuck" || true)
capped=$(cat "$out"/*.out | grep -c " CAP$" || true)
echo "runs: $(wc -l < "$runs"), matches: $((agreed + diverged)) in ${seconds} s with $jobs jobs"
echo "agreed: $agreed, diverged: $diverged (stuck: $stuck), capped: $capped"
failed=0
for rc in "$out"/*.rc; do
  read -r status args < "$rc"
  if [[ "$status" != 0 ]]; then
    failed=1
    echo "failed: $binary --headless --simulate-online $args"
    grep " DIVERGED" "${rc%.rc}.out" | cut -c1-200 | sed 's/^/  /'
  fi
done
exit "$failed"
