#!/usr/bin/env bash
# Starts the game in real windows on a virtual X display: once to check that it draws a picture of the asked size and
# quits by itself, once to check that a window appears and that SIGTERM (handled as closing the window: pause, then
# quit) ends it with code 0. Usage: window-check.sh BINARY
set -euo pipefail
binary="$(realpath "$1")"
[ -x "$binary" ] || { echo "window check: $1 was not built" >&2; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
shot="$data/window.png"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER EGL_PLATFORM
export ALSOFT_DRIVERS=null

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  binary="$1" data="$2" shot="$3"

  timeout 120 "$binary" --data-dir "$data/profile" --window-size 960x640 --screenshot-after 3 --screenshot "$shot"

  "$binary" --data-dir "$data/profile" --window-size 960x640 &
  pid=$!
  for _ in $(seq 1 120); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  if ! xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    echo "window check: no window appeared" >&2
    kill -KILL "$pid" 2>/dev/null || true
    exit 1
  fi
  kill -TERM "$pid"
  for _ in $(seq 1 120); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "window check: the game did not quit on SIGTERM" >&2
    kill -KILL "$pid"
    exit 1
  fi
  wait "$pid"
' window-check "$binary" "$data" "$shot"

size="$(/usr/bin/python3 -c 'import sys; from PIL import Image; print("%dx%d" % Image.open(sys.argv[1]).size)' "$shot")"
[ "$size" = "960x640" ] || { echo "window check: the picture is $size, not 960x640" >&2; exit 1; }
echo "window check: drew a 960x640 picture, and quit cleanly on SIGTERM"
