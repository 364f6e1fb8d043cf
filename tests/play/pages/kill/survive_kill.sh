#!/bin/sh
# Runs the first script until it prints its state line, then ends the game: with SIGKILL, or, when the script's last
# line is "quit", by letting it close by itself. Then runs the second script on the same data folder, with each
# "{FIELD}" in it replaced by that field's value on the state line (for instance "{coins}", "{diamonds}").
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
if grep -v '^#' "$before" | grep -v '^[[:space:]]*$' | tail -n 1 | grep -q '^quit'; then
  if ! wait "$pid"; then
    echo "the first script failed after its state line" >&2
    exit 1
  fi
else
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
fi
line=$(grep '"page"' "$out" | head -n 1)
coins=$(printf '%s' "$line" | grep -o '"coins":[0-9.]*' | cut -d: -f2)
[ -n "$coins" ] || { echo "the state line shows no coins" >&2; exit 1; }
# One sed expression per number or name on the state line.
edits=$(printf '%s' "$line" | tr -d '{}' | tr ',' '\n' |
  sed -n 's/^"\([A-Za-z]*\)":"\{0,1\}\([^"]*\)"\{0,1\}$/s|{\1}|\2|g/p')
printf '%s\n' "$edits" >"$data/edits.sed"
sed -f "$data/edits.sed" "$after" | "$driver" --data-dir "$data/profile" "$@" -
