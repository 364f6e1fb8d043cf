#!/usr/bin/env bash
# Starts the game in a real window on a virtual X display, lets it run, and checks that it drew a picture and
# quit cleanly when the window was closed. Usage: window-check.sh BINARY
set -euo pipefail
binary="$1"
[ -x "$binary" ] || { echo "window check: $binary was not built" >&2; exit 1; }
data="$(mktemp -d)"
shot="$data/window.png"
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  "$0" --data-dir "$1" --window-size 960x640 --screenshot-after 4 --screenshot "$2" &
  pid=$!
  for _ in $(seq 1 60); do
    [ -s "$2" ] && break
    sleep 0.5
  done
  window=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && xdotool windowclose "$window" 2>/dev/null || kill -TERM "$pid"
  wait "$pid"
' "$binary" "$data" "$shot"
[ -s "$shot" ] || { echo "window check: no picture was drawn" >&2; exit 1; }
echo "window check: drew $(stat -c %s "$shot") bytes of picture and quit cleanly"
