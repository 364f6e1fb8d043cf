#!/bin/sh
# The daily bonus over restarts of the game on one data folder, each start a new process at a later wall clock:
# the first start only marks the install; a start a day later shows the day on the title page and pays it; a start
# later that day shows nothing and pays nothing; a start the next day pays the next day.
# Usage: daily_restart.sh DRIVER
set -u
driver=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

start() {  # start DATE SCRIPT: runs the script from the start-up, prints its state lines
  printf '%s\n' "$2" | "$driver" --no-render --data-dir "$data/profile" --date "$1" - || exit 1
}
coins_of() { grep -o '"coins":[0-9.]*' | tail -n 1 | cut -d: -f2; }

start 2027-03-01T09:00:00Z "until page == StartPage 20
wait 3
expect popup == none
expect streakDay == 0
state" >"$data/first.out"
before=$(coins_of <"$data/first.out")

start 2027-03-02T10:00:00Z "until popup == DailyBonusPopup 20
expect streakDay == 1
tap CollectButton
until popup == none 5
state" >"$data/second.out"
paid=$(coins_of <"$data/second.out")
[ "$(awk "BEGIN { print $paid - $before }")" = "500" ] || { echo "day 1 paid $before -> $paid, not 500 coins" >&2; exit 1; }

start 2027-03-02T20:00:00Z "until page == StartPage 20
wait 3
expect popup == none
expect streakDay == 1
expect coins == $paid
state" >/dev/null

start 2027-03-03T10:30:00Z "until popup == DailyBonusPopup 20
expect streakDay == 2
tap CollectButton
until popup == none 5
expect coins == $paid
state" >/dev/null
