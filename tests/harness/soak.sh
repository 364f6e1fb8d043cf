#!/bin/bash
# Hours of the real game in one process: the good autopilot drives run after run, through the real menus, in Europe,
# New York, the USA and Asia in turn, from the advanced profile (a car of its own in every location), and the live
# object count and resident memory are read on each reward page.
#   tests/harness/soak.sh [--build DIR] [--hours H] [--seed N] [--render] [--keep DIR]
# Defaults: build/release, 10 game hours, seed 5, without drawing.
# The rule, after a warm-up of the first two rounds of the four locations:
#   - resident memory never rises more than 16 MiB (or 5 %, if more) above the highest warm-up reading;
#   - each location's object count on its reward page never rises more than 2 % (at least 20) above its reading at
#     the end of the warm-up;
#   - the game logs no error, coins, diamonds and fuel stay at 0 or more, and every location is driven.
# Stops the driver once the game clock passes the hours asked for. Prints a summary line (game hours, runs, memory
# and objects first and last) and exits 1 on a failure, saying how to repeat it.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/release"
hours=10
seed=5
render=0
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --hours) hours="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --render) render=1; shift ;;
    --keep) keep="$2"; shift 2 ;;
    *) echo "soak.sh: unknown argument $1 (see the head of the script)" >&2; exit 2 ;;
  esac
done
driver="$build/torvane-drive"
[ -x "$driver" ] || { echo "soak.sh: no driver at $driver: build first" >&2; exit 2; }
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="${keep:-$work/out}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

flags=(--seed "$seed" --date 2027-03-01T12:00:00Z --size 960x640)
[ "$render" = 1 ] || flags+=(--no-render)

if ! "$driver" --data-dir "$work/profile" --seed 1 "${flags[@]:2}" "$root/tests/data/harness/advanced_profile.drive" \
    >"$out/advanced_profile.out" 2>"$out/advanced_profile.log"; then
  echo "soak.sh: the advanced profile could not be made: $(tail -n 1 "$out/advanced_profile.log")" >&2
  exit 1
fi

# More rounds than any soak needs: the driver is stopped once the clock has passed the hours.
script="$out/soak.drive"
{
  echo "until page == StartPage 60"
  for _ in $(seq 1 2000); do
    for location in Europe NY USA Asia; do
      echo "play 1 $location"
      # The driver keeps every frame's time until `stats` reads them: read them each run, or they are what grows.
      echo "stats"
      echo "state"
    done
  done
} >"$script"

/usr/bin/python3 - "$driver" "$work/profile" "$script" "$out" "$hours" "${flags[@]}" <<'PY'
import json, subprocess, sys, time
driver, profile, script, out, hours, flags = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5]), sys.argv[6:]
command = [driver, "--data-dir", profile, *flags, script]
repeat = f"  repeat: tests/harness/soak.sh --hours {hours:g} --seed {flags[1]} --keep DIR (the driver's log is DIR/soak.log)"
warmupRuns = 8
started = time.monotonic()
samples, failure = [], None
with open(f"{out}/soak.log", "w") as log, open(f"{out}/soak.out", "w") as printed:
    driving = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True)
    for line in driving.stdout:
        printed.write(line)
        if not line.startswith('{') or '"hash"' not in line:
            continue
        state = json.loads(line)
        if state["page"] != "RewardPage":
            continue
        samples.append(state)
        bad = [f"{f} is {state[f]}" for f in ("coins", "diamonds", "fuel") if state[f] < 0]
        if state["errors"] > 0:
            bad.append(f"errors is {state['errors']}")
        if bad:
            failure = f"after run {len(samples)}: " + ", ".join(bad)
            break
        if state["clockSeconds"] >= hours * 3600:
            break
    if driving.poll() is None:
        driving.terminate()
    driving.wait()
wall = time.monotonic() - started
if not failure and (not samples or samples[-1]["clockSeconds"] < hours * 3600):
    with open(f"{out}/soak.log") as log:
        tail = [l.strip() for l in log if "torvane-drive:" in l or "ERROR" in l]
    failure = f"the driver stopped after {len(samples)} runs: {tail[-1] if tail else 'no reason logged'}"

warm, after = samples[:warmupRuns], samples[warmupRuns:]
if not failure and after:
    ceiling = max(s["residentMiB"] for s in warm)
    allowed = max(16.0, ceiling * 0.05)
    for index, s in enumerate(after, warmupRuns + 1):
        if s["residentMiB"] > ceiling + allowed:
            failure = f"run {index}: resident memory {s['residentMiB']:.1f} MiB, warm-up's highest {ceiling:.1f}"
            break
    base = {s["location"]: s["objects"] for s in warm}
    for index, s in enumerate(after, warmupRuns + 1):
        if failure:
            break
        start = base.get(s["location"])
        if start is not None and s["objects"] > start + max(20, start * 0.02):
            failure = f"run {index} ({s['location']}): {s['objects']} objects, {start} at the end of the warm-up"
driven = {s["location"] for s in samples}
if not failure and len(samples) >= 4 and len(driven) < 4:
    failure = f"only {', '.join(sorted(driven))} were driven"

if samples:
    first, last = samples[min(warmupRuns, len(samples)) - 1], samples[-1]
    gameHours = last["clockSeconds"] / 3600
    print(f"soak: {gameHours:.2f} game hours, {len(samples)} runs over {', '.join(sorted(driven))}, {wall:.0f}s wall"
          f" ({last['clockSeconds'] / max(wall, 1):.0f}x real time); after warm-up memory {first['residentMiB']:.1f}"
          f" -> {last['residentMiB']:.1f} MiB (highest {max(s['residentMiB'] for s in samples):.1f}), objects"
          f" {first['objects']} ({first['location']}) -> {last['objects']} ({last['location']})")
    by = {}
    for s in after or samples:
        by.setdefault(s["location"], []).append(s["objects"])
    print("  objects on the reward page by location (first, last, highest): " +
          "; ".join(f"{k} {v[0]}, {v[-1]}, {max(v)}" for k, v in sorted(by.items())))
if failure:
    print(f"soak FAILED: {failure}")
    print(repeat)
    sys.exit(1)
PY
