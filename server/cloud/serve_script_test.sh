#!/usr/bin/env bash
# scripts/serve.sh starts quorrel-cloud (the binary given), says where it listens, serves, and stops on a signal.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
dir=$(mktemp -d /tmp/qc-serve-XXXXXX)
trap 'kill "$pid" 2> /dev/null || true; rm -rf "$dir"' EXIT
QUORREL_CLOUD_BINARY="$1" bash "$root/scripts/serve.sh" "$dir/stack" 127.0.0.1:0 > "$dir/out" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q "listening on http" "$dir/out" && break; sleep 0.1; done
url=$(grep -o "http://127.0.0.1:[0-9]*" "$dir/out" | head -n 1)
[ -n "$url" ] || { cat "$dir/out"; exit 1; }
curl -sf -D - -o /dev/null "$url/v1/time" | grep -qi "^date:" || { echo "no Date header from $url"; exit 1; }
[ "$(stat -c %a "$dir/stack/chat.key")" = 600 ] || { echo "the chat key is readable by others"; exit 1; }
kill -TERM "$pid"
wait "$pid" || true
! curl -sf "$url/v1/time" > /dev/null 2>&1 || { echo "the server outlived serve.sh"; exit 1; }
echo "serve.sh ok: $url"
