#!/usr/bin/env bash
# Starts the game in real windows on a virtual X display. First it must draw: the window is resized while it runs,
# and the one picture it takes must have the new size before it quits by itself. Then a window must appear and
# SIGTERM (handled as closing the window: pause, then quit) must end the game with code 0.
# Usage: window-check.sh BINARY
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

  # The id of the visible window of process $1, waiting up to 30 s; empty if none came.
  window_of() {
    for _ in $(seq 1 120); do
      xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 && return 0
      kill -0 "$1" 2>/dev/null || return 0
      sleep 0.25
    done
  }
  # Waits up to 30 s for process $1 to end, then returns its exit code; kills it if it does not end.
  finish() {
    for _ in $(seq 1 120); do
      kill -0 "$1" 2>/dev/null || break
      sleep 0.25
    done
    if kill -0 "$1" 2>/dev/null; then
      echo "window check: the game did not quit" >&2
      kill -KILL "$1"
      return 1
    fi
    wait "$1"
  }

  "$binary" --data-dir "$data/profile" --window-size 960x640 --screenshot-after 4 --screenshot "$shot" &
  pid=$!
  window="$(window_of "$pid")"
  [ -n "$window" ] || { echo "window check: no window appeared" >&2; kill -KILL "$pid" 2>/dev/null; exit 1; }
  xdotool windowsize "$window" 800 500
  finish "$pid"

  "$binary" --data-dir "$data/profile" --window-size 960x640 &
  pid=$!
  [ -n "$(window_of "$pid")" ] || { echo "window check: no window appeared" >&2; kill -KILL "$pid" 2>/dev/null; exit 1; }
  kill -TERM "$pid"
  finish "$pid"
' window-check "$binary" "$data" "$shot"

[ -s "$shot" ] || { echo "window check: no picture was saved" >&2; exit 1; }
size="$(/usr/bin/python3 -c 'import sys; from PIL import Image; print("%dx%d" % Image.open(sys.argv[1]).size)' "$shot")"
[ "$size" = "800x500" ] || { echo "window check: the picture is $size, not the resized 800x500" >&2; exit 1; }
echo "window check: drew an 800x500 picture after a resize, and quit cleanly on SIGTERM"
