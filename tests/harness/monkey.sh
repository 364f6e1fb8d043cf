#!/bin/bash
# Lets the driver's monkey loose on the real game, seed after seed, from a fresh and from an advanced profile:
#   tests/harness/monkey.sh [--build DIR] [--seeds N | --seeds FIRST-LAST] [--minutes M] [--profile fresh|advanced|both]
#                           [--jobs J] [--render] [--keep DIR] [--no-shop-check]
# Defaults: build/release, seeds 1-4, 30 game minutes, both profiles, 2 at a time, without drawing.
# A session fails on any of these, which the monkey's script checks every few game seconds and at its end:
#   - the driver crashes or ends with anything but success (a sanitizer's report counts);
#   - the game logs an error (`errors` above 0);
#   - for 30 s nothing at all can be done (the driver's own monkey rule);
#   - coins, diamonds or fuel below zero;
#   - a run that goes on for more than RUN_LIMIT game seconds (pauses included) without reaching its end;
#   - the same popup in front for 180 s of the monkey's taps (the driver's rule);
#   - a popup in front that neither the back key nor eight taps on what is reachable take out of the stack, tried
#     twice ten seconds apart (the driver's probe, which names the pages, popups and taps that led there);
#   - the currency shop in front for a second with no home button to close it (`--no-shop-check` leaves this out).
# Prints one line per failed session (profile, seed, reason, and the command that repeats it), then a summary line;
# exits 1 when any session failed. With --keep DIR each session's script and log stay in DIR.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/release"
first=1
last=4
minutes=30
profiles="fresh advanced"
jobs=2
render=0
keep=""
shopCheck=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --seeds)
      case "$2" in
        *-*) first="${2%-*}"; last="${2#*-}" ;;
        *) first=1; last="$2" ;;
      esac
      shift 2 ;;
    --minutes) minutes="$2"; shift 2 ;;
    --profile)
      case "$2" in both) profiles="fresh advanced" ;; fresh|advanced) profiles="$2" ;;
        *) echo "monkey.sh: --profile is fresh, advanced or both" >&2; exit 2 ;;
      esac
      shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --render) render=1; shift ;;
    --keep) keep="$2"; shift 2 ;;
    --shop-check) shopCheck=1; shift ;;
    --no-shop-check) shopCheck=0; shift ;;
    *) echo "monkey.sh: unknown argument $1 (see the head of the script)" >&2; exit 2 ;;
  esac
done
driver="$build/torvane-drive"
[ -x "$driver" ] || { echo "monkey.sh: no driver at $driver: build first" >&2; exit 2; }

# Game seconds between checks, and the longest a run may go on: a run's clock, with every checkpoint's bonus, ends it
# well within this, and a pause the monkey opens is left within seconds by its own taps.
export CHECK_SECONDS=5 RUN_LIMIT=900
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="${keep:-$work/out}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

flags=(--size 960x640 --date 2027-03-01T12:00:00Z)
[ "$render" = 1 ] || flags+=(--no-render)

# The monkey's script: start-up, then pieces of monkey with the checks between them.
script="$out/monkey.drive"
{
  echo "until page == StartPage 60"
  pieces=$(( (minutes * 60 + CHECK_SECONDS - 1) / CHECK_SECONDS ))
  for _ in $(seq 1 "$pieces"); do
    echo "monkey $CHECK_SECONDS"
    echo "expect errors == 0"
    echo "expect coins >= 0"
    echo "expect diamonds >= 0"
    echo "expect fuel >= 0"
    echo "expect inRunSeconds < $RUN_LIMIT"
    # The home button slides in with the shop (and goes on sliding after a pause): it is given a second to arrive.
    [ "$shopCheck" = 1 ] && echo "until shopClosable == true 1"
  done
  echo "state"
} >"$script"

# The advanced profile is made once through the game's own paths (tests/data/harness/advanced_profile.drive) and
# copied for each session, so that every seed starts from the same save.
if [[ " $profiles " == *" advanced "* ]]; then
  if ! "$driver" --data-dir "$work/advanced" --seed 1 "${flags[@]}" "$root/tests/data/harness/advanced_profile.drive" \
      >"$out/advanced_profile.out" 2>"$out/advanced_profile.log"; then
    echo "monkey.sh: the advanced profile could not be made: $(tail -n 1 "$out/advanced_profile.log")" >&2
    exit 1
  fi
  cp -r "$work/advanced" "$out/advanced_profile"
fi

run_one() {  # profile seed
  local data="$work/$1.$2"
  rm -rf "$data"
  if [ "$1" = advanced ]; then cp -r "$out/advanced_profile" "$data"; else mkdir -p "$data"; fi
  local start=$SECONDS
  if "$driver" --data-dir "$data" --seed "$2" "${flags[@]}" "$script" >"$out/$1.$2.out" 2>"$out/$1.$2.log"; then
    echo "ok $((SECONDS - start))" >"$out/$1.$2.rc"
  else
    echo "fail $((SECONDS - start))" >"$out/$1.$2.rc"
  fi
  rm -rf "$data"
}
export -f run_one
export driver work out script
export FLAGS="${flags[*]}"
flags_text="${flags[*]}"

started=$SECONDS
for profile in $profiles; do
  for seed in $(seq "$first" "$last"); do echo "$profile $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'flags=($FLAGS); run_one "$0" "$1"'
wall=$((SECONDS - started))

sessions=0
failed=0
for profile in $profiles; do
  for seed in $(seq "$first" "$last"); do
    sessions=$((sessions + 1))
    read -r verdict _ <"$out/$profile.$seed.rc"
    if [ "$verdict" != ok ]; then
      failed=$((failed + 1))
      reason="$(grep -E 'torvane-drive: |ERROR|Sanitizer|runtime error' "$out/$profile.$seed.log" | tail -n 1)"
      [ -n "$reason" ] || reason="$(tail -n 1 "$out/$profile.$seed.log")"
      echo "monkey FAILED: profile $profile seed $seed: $reason"
      echo "  repeat: tests/harness/monkey.sh --build ${build#"$root"/} --profile $profile --seeds $seed-$seed" \
        "--minutes $minutes$([ "$shopCheck" = 0 ] && echo " --no-shop-check") --keep /tmp/monkey-$profile-$seed" \
        "  (driver flags: --seed $seed $flags_text)"
    fi
  done
done
hours=$(awk -v s="$sessions" -v m="$minutes" 'BEGIN { printf "%.1f", s * m / 60 }')
speed=$(awk -v s="$sessions" -v m="$minutes" -v w="$wall" -v j="$jobs" \
  'BEGIN { printf "%.0f", (w > 0) ? s * m * 60 / (w * j) : 0 }')
# How far the monkey got: the pages and popups it acted on, over all sessions.
pages=$(cat "$out"/*.*.log | grep -o 'monkey: .*(page [A-Za-z]*' | grep -o 'page [A-Za-z]*$' | sort -u | wc -l)
popups=$(cat "$out"/*.*.log | grep -o 'monkey: .*popup [A-Za-z]*)' | grep -o 'popup [A-Za-z]*)$' | sort -u | wc -l)
# How often it probed a popup's ways out, and tapped while a change ran.
probes=$(cat "$out"/*.*.log | grep -c 'monkey: probe .*: back key')
changeTaps=$(cat "$out"/*.*.log | grep -c 'monkey: tap .* (during a change)')
echo "monkey: $sessions sessions (seeds $first-$last, $profiles, $minutes game min each), $hours game hours," \
  "$failed failed, ${wall}s wall, about ${speed}x real time per process; acted on $pages pages and $popups popups;" \
  "$probes popup probes, $changeTaps taps during changes"
[ "$failed" = 0 ]
