#!/bin/bash
# Runs the pool and pass-through checks over many seeds, with both autopilots, and sums them up:
#   tests/play/traffic/soak.sh [BUILD_DIR] [SEEDS]       (defaults: build/release, 200)
# e.g. from the worktree, once, after a change to traffic or the run: tests/play/traffic/soak.sh build/release 200
# Each run is one `torvane-drive` of pools_careless.drive or pools_good.drive with the seed replaced, SOAK_JOBS (2) at a time.
# Prints one line per failed run (its seed and the driver's reason), then per autopilot: runs, failures, distances.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-build/release}" && pwd)"
seeds="${2:-200}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

run_one() {  # autopilot seed
  local script="$here/pools_$1.drive" flags
  flags="$(sed -n 's/^# driver: //p' "$script" | head -1 | sed "s/--seed [0-9]*/--seed $2/")"
  # shellcheck disable=SC2086
  if "$build/torvane-drive" $flags "$script" >"$out/$1.$2.json" 2>"$out/$1.$2.log"; then
    echo ok >"$out/$1.$2.rc"
  else
    echo fail >"$out/$1.$2.rc"
  fi
}
export -f run_one
export here build out

for pilot in careless good; do
  for seed in $(seq 1 "$seeds"); do echo "$pilot $seed"; done
done | xargs -P "${SOAK_JOBS:-2}" -n 2 bash -c 'run_one "$0" "$1"'

/usr/bin/python3 - "$out" "$seeds" <<'PY'
import json, pathlib, statistics, sys
out, seeds = pathlib.Path(sys.argv[1]), int(sys.argv[2])
for pilot in ("careless", "good"):
    distances, failures = [], 0
    for seed in range(1, seeds + 1):
        ok = (out / f"{pilot}.{seed}.rc").read_text().strip() == "ok"
        lines = [l for l in (out / f"{pilot}.{seed}.json").read_text().splitlines() if l.startswith("{")]
        if lines:
            distances.append(float(json.loads(lines[-1]).get("distance", 0)))
        if not ok:
            failures += 1
            log = (out / f"{pilot}.{seed}.log").read_text().strip().splitlines()
            print(f"{pilot} seed {seed} failed: {log[-1] if log else '?'}")
    if distances:
        print(f"{pilot}: {seeds} runs, {failures} failed, distance median {statistics.median(distances):.0f}"
              f" min {min(distances):.0f} max {max(distances):.0f}")
    else:
        print(f"{pilot}: {seeds} runs, {failures} failed, no distances")
PY
