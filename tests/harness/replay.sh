#!/bin/bash
# Plays one seeded script several times and requires the same state at each of its checkpoints (every `state` line):
# the same `hash` of every active transform, and the same value of every other field but the process's own memory.
#   tests/harness/replay.sh [--build DIR] [--seed N] [--times N] [--render] [--script FILE] [--pinned | --pin]
# Defaults: build/release, seed 7, three times without drawing, tests/harness/replay.drive. With --render one more
# time draws the screen, which must change nothing that the game computes.
# --pinned also requires the hashes written in tests/harness/replay.hashes (those of the default seed and script),
# so that a change to the simulation is made on purpose; after such a change, `tests/harness/replay.sh --pin`
# writes the new ones, to be committed with it.
# Prints the first difference (checkpoint, field, both values, and how to repeat it), then a summary line; exits 1
# when the plays differ or one fails.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/release"
seed=7
times=3
render=0
script="$here/replay.drive"
pinned=""
pin=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --times) times="$2"; shift 2 ;;
    --render) render=1; shift ;;
    --script) script="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"; shift 2 ;;
    --pinned) pinned="$here/replay.hashes"; shift ;;
    --pin) pin=1; shift ;;
    *) echo "replay.sh: unknown argument $1 (see the head of the script)" >&2; exit 2 ;;
  esac
done
if { [ -n "$pinned" ] || [ "$pin" = 1 ]; } && { [ "$seed" != 7 ] || [ "$script" != "$here/replay.drive" ]; }; then
  echo "replay.sh: the pinned hashes are those of seed 7 and replay.drive" >&2
  exit 2
fi
driver="$build/torvane-drive"
[ -x "$driver" ] || { echo "replay.sh: no driver at $driver: build first" >&2; exit 2; }
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

flags=(--seed "$seed" --date 2027-03-01T12:00:00Z --size 960x640)
plays=()
for play in $(seq 1 "$times"); do plays+=("$play --no-render"); done
[ "$render" = 1 ] && plays+=("$((times + 1))")
started=$SECONDS
for entry in "${plays[@]}"; do
  read -r play extra <<<"$entry"
  # shellcheck disable=SC2086
  if ! "$driver" "${flags[@]}" $extra "$script" >"$out/$play.out" 2>"$out/$play.log"; then
    echo "replay FAILED: play $play did not finish: $(tail -n 1 "$out/$play.log")"
    echo "  repeat: $build/torvane-drive ${flags[*]} $extra $script"
    exit 1
  fi
done
wall=$((SECONDS - started))

/usr/bin/python3 - "$out" "$wall" "${flags[*]}" "$script" "$pinned" "$pin" "$here/replay.hashes" "${plays[@]}" <<'PY'
import json, pathlib, sys
out, wall, flags, script = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
pinned, pin, pin_file, plays = sys.argv[5], sys.argv[6] == "1", pathlib.Path(sys.argv[7]), sys.argv[8:]
# Memory is the process's, not the game's.
ignored = {"residentMiB"}
def checkpoints(play):
    return [json.loads(l) for l in (out / f"{play}.out").read_text().splitlines() if l.startswith('{') and '"hash"' in l]
names = [p.split()[0] for p in plays]
first = checkpoints(names[0])
for entry, name in zip(plays[1:], names[1:]):
    other = checkpoints(name)
    if len(other) != len(first):
        print(f"replay FAILED: play {name} printed {len(other)} checkpoints, play 1 printed {len(first)}")
        sys.exit(1)
    for index, (a, b) in enumerate(zip(first, other), 1):
        for field in a.keys() | b.keys():
            if field in ignored or a.get(field) == b.get(field):
                continue
            how = "drawn" if "--no-render" not in entry else "not drawn"
            print(f"replay FAILED: checkpoint {index}, play {name} ({how}): {field} is {b.get(field)!r},"
                  f" play 1 had {a.get(field)!r}")
            print(f"  repeat: torvane-drive {flags} [--no-render] {script}, twice, and compare the state lines")
            sys.exit(1)
hashes = " ".join(c["hash"] for c in first)
if pin:
    pin_file.write_text(hashes + "\n")
    print(f"replay: pinned {len(first)} hashes in {pin_file.name}; commit it with the change that moved them")
if pinned:
    expected = pathlib.Path(pinned).read_text().split()
    got = hashes.split()
    for index, (want, have) in enumerate(zip(expected, got), 1):
        if want != have:
            print(f"replay FAILED: checkpoint {index} hashes {have}, pinned {want}: the simulation changed."
                  " If that was meant, pin the new hashes with tests/harness/replay.sh --pin and commit them")
            sys.exit(1)
    if len(expected) != len(got):
        print(f"replay FAILED: {len(got)} checkpoints, {len(expected)} pinned")
        sys.exit(1)
print(f"replay: {len(plays)} plays ({sum('--no-render' not in p for p in plays)} drawn) of {len(first)} checkpoints"
      f" agree, {first[-1]['clockSeconds'] / 60:.1f} game min each, {wall}s wall; hashes {hashes}")
PY
