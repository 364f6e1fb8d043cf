#!/bin/sh
# Runs the script with the social API pointed at a server that stalls, one that answers junk, one that answers
# with an error, and an address where nobody listens: in each the loading popup must come down.
# Usage: loading_popup.sh DRIVER SCRIPT [DRIVER FLAGS...]
set -u
driver=$1 script=$2
shift 2
here=$(dirname "$0")
work=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null; fi; rm -rf "$work"' EXIT

run() {
  name=$1 address=$2
  shift 2
  if ! "$driver" --social-api "$address" "$@" "$script" >"$work/$name.out" 2>"$work/$name.err"; then
    tail -n 20 "$work/$name.err" >&2
    echo "with a social API that $name the script failed" >&2
    exit 1
  fi
}

for mode in stall junk error; do
  rm -f "$work/port"
  /usr/bin/python3 "$here/bad_server.py" "$mode" "$work/port" &
  server=$!
  tries=0
  while [ ! -s "$work/port" ] && [ $tries -lt 50 ]; do sleep 0.1; tries=$((tries + 1)); done
  [ -s "$work/port" ] || { echo "the $mode server did not start" >&2; exit 1; }
  run "$mode"s "http://127.0.0.1:$(cat "$work/port")/" "$@"
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
done
# A port that was just free and is closed again refuses the connection.
refused=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
run "refuses" "http://127.0.0.1:$refused/" "$@"
echo "the loading popup came down with a social API that stalls, answers junk, errors and refuses"
