#!/usr/bin/env bash
# Screenshots of every page and popup (bench/pages_look.drive) at one screen size, and one contact sheet of them.
# Usage: bench/pages_look.sh WIDTHxHEIGHT OUTDIR [LANGUAGE], with a release build in build/release; writes
# OUTDIR/NN_name.png and OUTDIR/sheet.png. Keep the pictures out of the repository.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
size="$1"
out="$(mkdir -p "$2" && cd "$2" && pwd)"
language=(${3:+--language "$3"})
cd "$out"
"$root/build/release/torvane-drive" --seed 3 --date 2027-01-31T12:00:00Z --size "$size" "${language[@]}" \
  "$root/bench/pages_look.drive" 2>"$out/game.log"
/usr/bin/python3 "$root/bench/pages_sheet.py" "$out" "$out/sheet.png"
