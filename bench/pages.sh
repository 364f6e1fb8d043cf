#!/usr/bin/env bash
# Walks every page and popup (bench/pages.drive) at one screen size and prints a table of what each costs.
# Usage: bench/pages.sh [WIDTHxHEIGHT] (default 960x640), from anywhere, with a release build in build/release;
# TORVANE_BENCH_LOG=FILE keeps the game's log. "cpu ms" is the processor time of a frame over all threads, "load" the
# load average as the row was measured.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root/build/release"
/usr/bin/python3 "$root/bench/pages_cpu.py" ./torvane-drive --seed 3 --size "${1:-960x640}" "$root/bench/pages.drive" \
  2>"${TORVANE_BENCH_LOG:-/dev/null}" |
  /usr/bin/python3 "$root/bench/stats_table.py" "$root/bench/pages.drive"
