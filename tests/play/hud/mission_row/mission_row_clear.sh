#!/bin/sh
# The start-of-run mission row keeps clear of the rest of the HUD on the design screen and on the narrowest and a
# wide one of the shapes the interface is made for.
# Usage: mission_row_clear.sh DRIVER SCRIPT
set -eu
driver=$1
script=$2
for size in 960x640 1024x768 1920x1080 2520x1080; do
  "$driver" --no-render --seed 3 --size "$size" "$script" || {
    echo "the mission row meets another piece of the HUD at $size" >&2
    exit 1
  }
done
