#!/bin/bash
# Level-ups earned by a run. For each row a new profile is staged a few points short of the level, a run on the
# title page's Play earns the level-up, the reward page pays exactly the level's bonus (or its diamonds) with the
# run, the rank-up popup's Collect pays nothing more, and the page that follows shows what the level opened: the special vehicle on the special-vehicles page,
# the location and the cars in the garage. The last row stands at the maximum level, which a run cannot pass.
# Usage: level_ups.sh DRIVER
set -u
driver=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The points that fill a level, as the profile counts them.
threshold() { if (($1 == 1)); then echo 5000; else echo $((10000 + 2000 * ($1 - 2))); fi; }
short_of() {  # short_of LEVEL: the points from a new profile to 50 short of LEVEL
  local sum=0 k
  for ((k = 1; k < $1; k++)); do sum=$((sum + $(threshold $k))); done
  echo $((sum - 50))
}

# level | coins | diamonds | spins | fuel | fuel freeze | first page after the reward | lots open | cars locked
# A profile staged past a special vehicle's level has not been told of it yet, so its first run ends on that page.
rows="
2  2000 0 0 0 false GaragePage 1 14
3  0    0 0 3 false TrucksPage 1 14
4  0    0 1 0 false TrucksPage 2 -
5  0    0 0 0 false TrucksPage 2 -
6  0    1 0 0 false TrucksPage 2 12
8  0    5 0 0 false TrucksPage 2 -
10 0    0 0 0 true  TrucksPage 3 -
12 0    0 0 0 false TrucksPage 3 -
15 8000 0 0 0 false TrucksPage 3 -
18 0    2 0 0 false TrucksPage 4 -
20 0    0 0 0 false TrucksPage 4 -
25 0    3 0 0 false TrucksPage 4 -
35 0    4 0 0 false TrucksPage 4 -
"
failed=0
while read -r level coins diamonds spins fuel freeze page lots locked; do
  [ -n "$level" ] || continue
  garage="until page == GaragePage 15"
  if [ "$page" = TrucksPage ]; then
    garage="until page == TrucksPage 15
expect specialsBuyable >= 1
until busy == false 10
wait 1
tap SingleButtonFeedbackPopup/content/ResumeButton
until popup == none 10
tap TrucksPage/AnchorBottomRight/PlayButton
until page == GaragePage 15"
  fi
  cars=""
  [ "$locked" = - ] || cars="expect carsLocked == $locked"
  script="until page == StartPage 20
wait 2
give xp $(short_of "$level")
expect level == $((level - 1))
note coins
note diamonds
note spins
note fuel
play 1
until popup == RankFeedbackPopup 60
expect level == $level
note runCoins
expect coins == noted+noted.runCoins+$coins
expect diamonds == noted+$diamonds
expect spins == noted+$spins
expect fuel >= noted+$fuel-1
expect fuelFreeze == $freeze
note coins
note diamonds
note spins
note fuel
tap CollectButton
until popup == none 10
wait 1
expect coins == noted
expect diamonds == noted
expect spins == noted
expect fuel == noted
expect fuelFreeze == $freeze
until rewardBarButtons > 0 20
tap RewarBottomBar/BottomRightAnchor/PlayButton
$garage
wait 2
expect lotsOpen == $lots
$cars
expect errors == 0"
  if ! printf '%s\n' "$script" | "$driver" --no-render --seed 3 - >/dev/null 2>"$work/level$level.log"; then
    echo "level $level: $(grep 'torvane-drive:' "$work/level$level.log")" >&2
    failed=1
  fi
done <<<"$rows"

# At the maximum level a run earns no more points and opens no popup.
top=$(short_of 36)
if ! printf '%s\n' "until page == StartPage 20
wait 2
give xp $top
expect level == 35
note xp
play 1
wait 12
expect level == 35
expect xp == noted
expect popup != RankFeedbackPopup
expect errors == 0" | "$driver" --no-render --seed 3 - >/dev/null 2>"$work/top.log"; then
  echo "maximum level: $(grep 'torvane-drive:' "$work/top.log")" >&2
  failed=1
fi
exit $failed
