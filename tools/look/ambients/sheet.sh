#!/bin/bash
# The 16 ambients from the run's camera with traffic and the HUD, as a player reaches them, on one contact sheet.
# Usage: tools/look/ambients/sheet.sh [OUT.png] (default ambients.png), with a release build in build/release.
# Each location's script stages a profile, buys the location by touch and drives a good run there; the four take
# about five minutes each and run side by side.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
out="$(realpath -m "${1:-ambients.png}")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
pids=()
for location in europe new_york usa asia; do
  mkdir "$location"
  (cd "$location" && "$root/build/release/torvane-drive" --seed 3 --size 960x640 \
    "$root/tools/look/ambients/$location.drive" 2>"../$location.log") &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if ((failed)); then
  tail -n 5 ./*.log >&2
  exit 1
fi
/usr/bin/python3 - "$out" europe new_york usa asia <<'PY'
import glob, os, sys
from PIL import Image, ImageDraw
out, locations = sys.argv[1], sys.argv[2:]
# In the order they were shot, which is the order a run reaches them.
rows = [sorted(glob.glob(f"{location}/*.png"), key=os.path.getmtime) for location in locations]
tile = (480, 320)
sheet = Image.new("RGB", (tile[0] * 4, (tile[1] + 24) * len(rows)), "black")
draw = ImageDraw.Draw(sheet)
for r, shots in enumerate(rows):
    for c, path in enumerate(shots[:4]):
        x, y = c * tile[0], r * (tile[1] + 24)
        sheet.paste(Image.open(path).convert("RGB").resize(tile), (x, y + 24))
        draw.text((x + 6, y + 5), path.split("/")[-1][:-4], fill="white")
sheet.save(out)
print(out)
PY
