#!/usr/bin/env bash
# Measures every budget and prints one table (Markdown): budget, measured, pass or fail, and the load average as each
# was taken. Needs a release build in build/release (tools/setup/build.sh release). Frame times read high on a busy
# machine: run it on a quiet one, with the software renderer given its eight threads:
#   LP_NUM_THREADS=8 bench/budgets.sh                 the quick set (5 to 15 minutes, with the load)
#   LP_NUM_THREADS=8 bench/budgets.sh --slow          also each location's densest run, a cold bake and a rebuild
#   bench/budgets.sh --only pages-hd,start            chosen measurements; --skip NAME,... leaves some out
#   bench/budgets.sh --help                           the measurements by name
# Exits 1 when a budget is missed or a measurement could not be taken.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec /usr/bin/python3 "$root/bench/budgets.py" "$@"
