#!/usr/bin/env bash
# Starts one private chat server (Prosody) in the foreground on the loopback interface:
#   scripts/chat-server.sh DIR PORT
# DIR holds its configuration, data, log and the token key (made once, mode 0600, when absent).
# It runs in the foreground as this process (exec): stop it with Ctrl-C or by its pid.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 DIR PORT" >&2
  exit 2
fi
dir="$1"
port="$2"
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "chat-server: PORT must be a number from 1 to 65535" >&2
  exit 2
fi
command -v prosody > /dev/null || { echo "chat-server: prosody is not installed (scripts/setup.sh)" >&2; exit 1; }
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$dir/data"
dir="$(cd "$dir" && pwd)"
case "$dir" in
  *[\"\\]*) echo "chat-server: DIR must not contain quotes or backslashes" >&2; exit 2 ;;
esac

if [ ! -s "$dir/token.key" ]; then
  (umask 077 && od -An -tx1 -N32 /dev/urandom | tr -d ' \n' > "$dir/token.key")
fi
chmod 600 "$dir/token.key"

sed -e "s|@DIR@|$dir|g" -e "s|@PORT@|$port|g" -e "s|@INTERFACE@|127.0.0.1|g" \
  -e "s|@MODULES@|$root/server/chat/modules|g" "$root/server/chat/prosody.cfg.lua.in" > "$dir/prosody.cfg.lua"

# Every player holds one descriptor on the server.
ulimit -n 65536 2> /dev/null || ulimit -n "$(ulimit -Hn)" 2> /dev/null || true
exec prosody --config "$dir/prosody.cfg.lua" -F
