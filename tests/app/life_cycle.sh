#!/usr/bin/env bash
# The game's life cycle as a player meets it, off-screen: a second copy on the same data folder is refused, SIGTERM
# and SIGINT end a running game with code 0, no display gives one line and code 1, a bad flag gives code 2.
# Usage: life_cycle.sh BINARY
set -uo pipefail
binary="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null EGL_PLATFORM=surfaceless
failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}

# Starts the game and waits until it holds its data folder (the lock file names its process).
start() {
  "$binary" --data-dir "$data/profile" --scene "" 2>"$data/first.log" &
  pid=$!
  for _ in $(seq 1 100); do
    [ "$(cat "$data/profile/lock" 2>/dev/null)" = "$pid" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the game did not start: $(cat "$data/first.log")"
  return 1
}

for signal in TERM INT; do
  start || continue
  second="$(timeout 20 "$binary" --data-dir "$data/profile" --scene "" 2>&1)"
  code=$?
  [ "$code" -eq 1 ] || fail "a second copy on the same data folder exited with $code"
  [[ "$second" == *"already in use"* ]] || fail "a second copy said: $second"
  kill -"$signal" "$pid"
  wait "$pid"
  code=$?
  [ "$code" -eq 0 ] || fail "SIG$signal ended the game with $code: $(cat "$data/first.log")"
done

output="$(env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY "$binary" --data-dir "$data/other" 2>&1)"
code=$?
[ "$code" -eq 1 ] || fail "without a display the game exited with $code"
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] && [[ "$output" == *"no display"*"DISPLAY"* ]] ||
  fail "without a display the game said: $output"

"$binary" --window-size 10 >/dev/null 2>&1
code=$?
[ "$code" -eq 2 ] || fail "a bad flag exited with $code"

[ "$failed" -eq 0 ] && echo "life cycle: all checks passed"
exit "$failed"
