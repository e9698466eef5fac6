#!/usr/bin/env bash
# Starts the self-hosted stack and prints where it listens: quorrel-cloud on its SQLite file, and
# the chat server too once scripts/chat-server.sh exists. Ctrl-C stops everything.
#   scripts/serve.sh [DIR] [HOST:PORT] [CHAT_PORT]
# DIR (default ~/.local/share/quorrel-serve) keeps the database, the reset-mail outbox, the chat
# key and the logs; HOST:PORT defaults to 127.0.0.1:8080 (port 0: any free port).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-$HOME/.local/share/quorrel-serve}"
listen="${2:-127.0.0.1:8080}"
chat_port="${3:-5222}"
binary="${QUORREL_CLOUD_BINARY:-build/server/cloud/quorrel-cloud}"
[ -x "$binary" ] || bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$dir"
chmod 700 "$dir"
# The key that signs chat logins: made once, readable by its owner only, never printed.
if [ ! -s "$dir/chat.key" ]; then
  (umask 077 && head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$dir/chat.key")
fi

pids=()
stop() { [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2> /dev/null || true; wait; }
trap stop EXIT
trap 'exit 0' INT TERM

: > "$dir/cloud.out"
"$binary" --listen "$listen" --database "sqlite:$dir/cloud.sqlite" --outbox "$dir/outbox" \
  --chat-key-file "$dir/chat.key" > "$dir/cloud.out" 2>> "$dir/cloud.log" &
pids+=($!)
for _ in $(seq 100); do
  grep -q listening "$dir/cloud.out" && break
  kill -0 "${pids[0]}" 2> /dev/null || { tail -n 5 "$dir/cloud.log"; exit 1; }
  sleep 0.1
done
grep listening "$dir/cloud.out" || { echo "quorrel-cloud did not start; see $dir/cloud.log"; exit 1; }
echo "  database: $dir/cloud.sqlite, reset mails: $dir/outbox, log: $dir/cloud.log"

if [ -x scripts/chat-server.sh ]; then
  QUORREL_CHAT_KEY_FILE="$dir/chat.key" bash scripts/chat-server.sh "$dir/chat" "$chat_port" &
  pids+=($!)
  echo "chat server listening on 127.0.0.1:$chat_port"
fi
wait
