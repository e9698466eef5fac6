# Sourced by the chat-server scripts. read_dir_and_port NAME LOWEST HIGHEST DIR PORT checks the two
# arguments (exit 2 with the usage or the range) and sets dir and port; make_token_key DIR makes
# the token key once, 32 random bytes as hex, readable only by its owner.
read_dir_and_port() {
  local name="$1" lowest="$2" highest="$3"
  shift 3
  if [ $# -ne 2 ]; then
    echo "usage: $name DIR PORT" >&2
    exit 2
  fi
  dir="$1"
  port="$2"
  if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt "$lowest" ] || [ "$port" -gt "$highest" ]; then
    echo "$name: PORT must be a number from $lowest to $highest" >&2
    exit 2
  fi
}

make_token_key() {
  if [ ! -s "$1/token.key" ]; then
    (umask 077 && od -An -tx1 -N32 /dev/urandom | tr -d ' \n' > "$1/token.key")
  fi
  chmod 600 "$1/token.key"
}
