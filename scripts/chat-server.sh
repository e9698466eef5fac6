#!/usr/bin/env bash
# Starts one private chat server (Prosody) in the foreground on the loopback interface:
#   scripts/chat-server.sh DIR PORT
# DIR holds its configuration, data, log and the token key (made once, mode 0600, when absent).
# It runs in the foreground as this process (exec): stop it with Ctrl-C or by its pid.
set -euo pipefail
source "$(dirname "$0")/lib/chat-server-args.sh"
read_dir_and_port chat-server 1 65535 "$@"
command -v prosody > /dev/null || { echo "chat-server: prosody is not installed (scripts/setup.sh)" >&2; exit 1; }
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$dir/data"
dir="$(cd "$dir" && pwd)"
case "$dir" in
  *[\"\\]*) echo "chat-server: DIR must not contain quotes or backslashes" >&2; exit 2 ;;
esac

make_token_key "$dir"

sed -e "s|@DIR@|$dir|g" -e "s|@PORT@|$port|g" -e "s|@INTERFACE@|127.0.0.1|g" \
  -e "s|@MODULES@|$root/server/chat/modules|g" "$root/server/chat/prosody.cfg.lua.in" > "$dir/prosody.cfg.lua"

# Every player holds one descriptor on the server.
ulimit -n 65536 2> /dev/null || ulimit -n "$(ulimit -Hn)" 2> /dev/null || true
exec prosody --config "$dir/prosody.cfg.lua" -F
