#!/usr/bin/env bash
# `cmake --install` gives a game that runs from anywhere: installed under a fresh prefix, started from another
# folder, off-screen, it finds its content, starts without an error and ends cleanly on SIGTERM; the
# desktop entry and its icon are in place.
# Usage: installed.sh BUILD_FOLDER
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null EGL_PLATFORM=surfaceless
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || {
  cat "$work/install.log"
  exit 1
}
for file in bin/torvane share/applications/torvane.desktop share/icons/hicolor/256x256/apps/torvane.png \
  share/torvane/content/scenes/main.xml; do
  [ -e "$work/prefix/$file" ] || {
    echo "FAILED: $file was not installed" >&2
    exit 1
  }
done
cd "$work"
"$work/prefix/bin/torvane" --data-dir "$work/profile" 2>"$work/game.log" &
pid=$!
sleep 6
kill -TERM "$pid"
wait "$pid"
code=$?
if [ "$code" -ne 0 ] || grep -q "^error" "$work/game.log"; then
  echo "FAILED: the installed game ended with $code" >&2
  cat "$work/game.log" >&2
  exit 1
fi
