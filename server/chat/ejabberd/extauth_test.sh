#!/usr/bin/env bash
# The ejabberd nodes' login check speaks ejabberd's framing and lets a token open only its own
# user id until it expires.
#   extauth_test.sh EXTAUTH
set -euo pipefail
extauth="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
key=0123456789abcdef0123456789abcdef
printf '%s\n' "$key" > "$dir/token.key"
sign() { printf 'qt1.%s.%s' "$1" "$2" | openssl dgst -sha256 -hmac "$key" -r | cut -d' ' -f1; }
future=$(( $(date +%s) + 600 ))
past=$(( $(date +%s) - 1 ))
good="qt1.u0.$future.$(sign u0 "$future")"
expired="qt1.u0.$past.$(sign u0 "$past")"
other="qt1.u1.$future.$(sign u1 "$future")"
# Each request: a 2-byte big-endian length, then the text.
frame() { local text="$1"; printf "\\x$(printf %02x $(( ${#text} / 256 )))\\x$(printf %02x $(( ${#text} % 256 )))%s" "$text"; }
{
  frame "auth:u0:quorrel:$good"
  frame "auth:u0:quorrel:$expired"
  frame "auth:u0:quorrel:$other"
  frame "auth:u0:quorrel:qt1.u0.$future.$(sign u0 "$future" | tr a-f A-F)"
  frame "isuser:u0:quorrel"
  frame "isuser:U/0:quorrel"
  frame "setpass:u0:quorrel:secret"
} | "$extauth" "$dir/token.key" | od -An -tx1 | tr -d ' \n' > "$dir/answers"
expected="00020001""00020000""00020000""00020000""00020001""00020000""00020000"
if [ "$(cat "$dir/answers")" != "$expected" ]; then
  echo "answers $(cat "$dir/answers"), expected $expected"
  exit 1
fi
echo "login check answers as expected"
