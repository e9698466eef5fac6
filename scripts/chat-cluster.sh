#!/usr/bin/env bash
# Starts the scale-out chat server, two clustered ejabberd nodes on the loopback interface, in
# the foreground until Ctrl-C or SIGTERM:
#   scripts/chat-cluster.sh DIR PORT
# Node a takes clients on PORT and holds the rooms; node b takes clients on PORT+1; the nodes use
# PORT+10 to PORT+13 among themselves and PORT+20 for their port mapper. DIR holds the
# nodes' folders, the login check (built as build/server/quorrel_chat_extauth, or the program
# named by QUORREL_EXTAUTH) and the token key, made once with mode 0600 when absent.
# Needs root: the nodes run as the ejabberd user.
set -euo pipefail
source "$(dirname "$0")/lib/chat-server-args.sh"
read_dir_and_port chat-cluster 1024 65000 "$@"
command -v ejabberdctl > /dev/null || { echo "chat-cluster: ejabberd is not installed" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "chat-cluster: run it as root (the nodes run as the ejabberd user)" >&2; exit 1; }
root="$(cd "$(dirname "$0")/.." && pwd)"
extauth="${QUORREL_EXTAUTH:-$root/build/server/quorrel_chat_extauth}"
[ -x "$extauth" ] || { echo "chat-cluster: no login check at $extauth (build the project first)" >&2; exit 1; }
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
case "$dir" in
  *[\"\\\ ]*) echo "chat-cluster: DIR must not contain quotes, backslashes or blanks" >&2; exit 2 ;;
esac

mkdir -p "$dir/bin"
cp "$extauth" "$dir/bin/quorrel_chat_extauth"
make_token_key "$dir"
# The nodes share one Erlang cookie, kept in the folder that is their home.
if [ ! -s "$dir/.erlang.cookie" ]; then
  (umask 077 && od -An -tx1 -N20 /dev/urandom | tr -d ' \n' > "$dir/.erlang.cookie")
fi
chmod 600 "$dir/token.key"
chmod 400 "$dir/.erlang.cookie"

node_name() { echo "quorrel${port}$1@localhost"; }
prepare_node() {
  local name="$1" client_port="$2" window="$3"
  local node_dir="$dir/$name"
  mkdir -p "$node_dir/spool" "$node_dir/logs"
  sed -e "s|@NODE_DIR@|$node_dir|g" -e "s|@PORT@|$client_port|g" -e "s|@CLUSTER_DIR@|$dir|g" \
    "$root/server/chat/ejabberd/ejabberd.yml.in" > "$node_dir/ejabberd.yml"
  [ "$name" = a ] && cat "$root/server/chat/ejabberd/muc.yml.in" >> "$node_dir/ejabberd.yml"
  cat > "$node_dir/ejabberdctl.cfg" <<CFG
ERLANG_NODE=$(node_name "$name")
INET_DIST_INTERFACE=127.0.0.1
FIREWALL_WINDOW=$window
ERL_EPMD_ADDRESS=127.0.0.1
EJABBERD_PID_PATH=$node_dir/ejabberd.pid
ERL_OPTIONS="-env ERL_CRASH_DUMP_BYTES 0"
CFG
  : > "$node_dir/inetrc"
}
prepare_node a "$port" "$((port + 10))-$((port + 11))"
prepare_node b "$((port + 1))" "$((port + 12))-$((port + 13))"
chown -R ejabberd:ejabberd "$dir"
setpriv --reuid=ejabberd --regid=ejabberd --init-groups test -w "$dir" ||
  { echo "chat-cluster: the ejabberd user cannot reach $dir (a folder above it is closed)" >&2; exit 1; }

# The cluster has a port mapper of its own on PORT+20, started and stopped here by its pid.
epmd_port=$((port + 20))
ctl() {
  local name="$1"; shift
  setpriv --reuid=ejabberd --regid=ejabberd --init-groups \
    env HOME="$dir" ERL_EPMD_ADDRESS=127.0.0.1 ERL_EPMD_PORT="$epmd_port" \
    ejabberdctl --config-dir "$dir/$name" --ctl-config "$dir/$name/ejabberdctl.cfg" --node "$(node_name "$name")" \
    --spool "$dir/$name/spool" --logs "$dir/$name/logs" "$@"
}

pids=()
epmd_pid=""
stop() {
  trap - EXIT INT TERM
  # The Erlang machines write their own pids; a TERM makes each stop in order.
  for name in a b; do
    [ -s "$dir/$name/ejabberd.pid" ] && kill "$(cat "$dir/$name/ejabberd.pid")" 2> /dev/null || true
  done
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  for name in a b; do
    if [ -s "$dir/$name/ejabberd.pid" ]; then
      pid="$(cat "$dir/$name/ejabberd.pid")"
      for _ in $(seq 1 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2> /dev/null || true
      rm -f "$dir/$name/ejabberd.pid"
    fi
  done
  [ -n "$epmd_pid" ] && kill "$epmd_pid" 2> /dev/null && wait "$epmd_pid" 2> /dev/null || true
}
trap stop EXIT INT TERM

# Each node holds one descriptor per player.
ulimit -n 65536 2> /dev/null || true
setpriv --reuid=ejabberd --regid=ejabberd --init-groups epmd -address 127.0.0.1 -port "$epmd_port" &
epmd_pid=$!
for name in a b; do
  ctl "$name" foreground > "$dir/$name/logs/console.log" 2>&1 &
  pids+=($!)
done
index=0
for name in a b; do
  for _ in $(seq 1 150); do
    ctl "$name" status > /dev/null 2>&1 && break
    kill -0 "${pids[$index]}" 2> /dev/null || break
    sleep 0.2
  done
  index=$((index + 1))
  ctl "$name" status > /dev/null 2>&1 || { echo "chat-cluster: node $name did not start; see $dir/$name/logs" >&2; exit 1; }
done
ctl b join_cluster "$(node_name a)" > "$dir/b/logs/join.log" 2>&1 || { cat "$dir/b/logs/join.log" >&2; exit 1; }
for _ in $(seq 1 150); do
  ctl b status > /dev/null 2>&1 && ctl a list_cluster 2> /dev/null | grep -q "$(node_name b)" && break
  sleep 0.2
done
echo "chat-cluster: nodes on 127.0.0.1:$port (rooms) and 127.0.0.1:$((port + 1)); key $dir/token.key"
wait "${pids[@]}"
