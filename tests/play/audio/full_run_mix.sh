#!/bin/sh
# The game's mix over a new player's first two runs, recorded on the driver's clock for each seed, is judged by
# mix_levels.py: nothing clips, and no sound jumps out of the mix or leaves it empty.
# Usage: full_run_mix.sh DRIVER SEED...
set -eu
driver=$1
shift
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for seed in "$@"; do
  "$driver" --no-render --seed "$seed" --record-sound "$work/run_$seed.wav" "$here/full_run.script" 2>"$work/log_$seed.txt" || {
    tail -20 "$work/log_$seed.txt"
    exit 1
  }
done
/usr/bin/python3 "$here/mix_levels.py" "$work"/run_*.wav
