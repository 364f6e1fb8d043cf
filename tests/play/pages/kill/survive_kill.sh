#!/bin/sh
# Runs the first script until it prints its state line, kills the game with SIGKILL, then runs the second script on
# the same data folder, with "{coins}" in it replaced by the coins of that state line.
# Usage: survive_kill.sh DRIVER BEFORE AFTER [DRIVER FLAGS...]
set -u
driver=$1 before=$2 after=$3
shift 3
data=$(mktemp -d)
out=$data/before.out
trap 'rm -rf "$data"' EXIT
"$driver" --data-dir "$data/profile" "$@" "$before" >"$out" &
pid=$!
waited=0
while ! grep -q '"page"' "$out" 2>/dev/null; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the first script ended before its state line" >&2
    exit 1
  fi
  sleep 0.2
  waited=$((waited + 1))
  if [ "$waited" -gt 1500 ]; then
    kill -9 "$pid"
    echo "no state line within 300 s" >&2
    exit 1
  fi
done
kill -9 "$pid"
wait "$pid" 2>/dev/null
coins=$(grep -o '"coins":[0-9.]*' "$out" | head -n 1 | cut -d: -f2)
[ -n "$coins" ] || { echo "the state line shows no coins" >&2; exit 1; }
sed "s/{coins}/$coins/g" "$after" | "$driver" --data-dir "$data/profile" "$@" -
