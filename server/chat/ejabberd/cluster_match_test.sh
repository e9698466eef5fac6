#!/usr/bin/env bash
# One seeded online match over the two-node ejabberd cluster, two devices on each node: every
# device agrees, and the moves are those of the same match played in process.
#   cluster_match_test.sh QUORREL EXTAUTH
# Runs when QUORREL_CLUSTER_TESTS=1 (skipped, 77, otherwise, and where ejabberd is not installed
# or the test does not run as root): under ctest a node now and then outlives the run.
set -euo pipefail
quorrel="$1"
extauth="$2"
root="$(cd "$(dirname "$0")/../../.." && pwd)"
[ "${QUORREL_CLUSTER_TESTS:-0}" = 1 ] || { echo "QUORREL_CLUSTER_TESTS=1 runs it: skipped"; exit 77; }
command -v ejabberdctl > /dev/null || { echo "ejabberd is not installed: skipped"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "the cluster's nodes need root to start: skipped"; exit 77; }

port_free() { ! (exec 3<> "/dev/tcp/127.0.0.1/$1") 2> /dev/null; }
port=""
for _ in $(seq 1 50); do
  candidate=$((20000 + RANDOM % 40000))
  ok=1
  for offset in 0 1 10 11 12 13 20; do port_free $((candidate + offset)) || ok=0; done
  if [ "$ok" -eq 1 ]; then port=$candidate; break; fi
done
[ -n "$port" ] || { echo "no free loopback ports"; exit 1; }

dir="$(mktemp -d /tmp/quorrel-cluster-XXXXXX)"
chmod 755 "$dir"  # the nodes' user must reach the cluster's folder inside
QUORREL_EXTAUTH="$extauth" bash "$root/scripts/chat-cluster.sh" "$dir/cluster" "$port" > "$dir/cluster.log" 2>&1 &
cluster=$!
finish() {
  kill "$cluster" 2> /dev/null || true
  wait "$cluster" 2> /dev/null || true
  rm -rf "$dir"
}
trap finish EXIT
for _ in $(seq 1 300); do
  grep -q "chat-cluster: nodes on" "$dir/cluster.log" && break
  kill -0 "$cluster" 2> /dev/null || break
  sleep 0.2
done
grep -q "chat-cluster: nodes on" "$dir/cluster.log" || { cat "$dir/cluster.log"; echo "the cluster did not start"; exit 1; }

"$quorrel" --headless --simulate-online --seed 11 --matches 2 --wild > "$dir/local.txt"
timeout 120 "$quorrel" --headless --simulate-online --seed 11 --matches 2 --wild \
  --server "127.0.0.1:$port,127.0.0.1:$((port + 1))" --chat-key "$dir/cluster/token.key" > "$dir/cluster.txt"
[ "$(grep -c ' AGREE$' "$dir/cluster.txt")" -eq 2 ] || { cat "$dir/cluster.txt"; echo "the devices did not agree"; exit 1; }
diff "$dir/local.txt" "$dir/cluster.txt"
echo "the match over the cluster agrees with the match in process"
