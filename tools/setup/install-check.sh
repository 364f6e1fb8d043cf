#!/usr/bin/env bash
# Installs a built game into a scratch prefix and starts it from elsewhere: it must find its content under share/,
# draw a picture and quit, and the desktop entry must name the installed program and an installed icon.
# Usage: install-check.sh BUILD_FOLDER
set -euo pipefail
build="$(realpath "$1")"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/torvane.desktop"
[ -f "$entry" ] || { echo "install check: no desktop entry" >&2; exit 1; }
program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -x "$prefix/bin/$program" ] || { echo "install check: the entry runs '$program', which is not installed" >&2; exit 1; }
[ -f "$prefix/share/icons/hicolor/256x256/apps/$icon.png" ] ||
  { echo "install check: the entry's icon '$icon' is not installed" >&2; exit 1; }

# From a folder that holds nothing of the game, with no display or sound device.
cd "$(mktemp -d)"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null EGL_PLATFORM=surfaceless \
  "$prefix/bin/$program" --data-dir "$prefix/profile" --screenshot "$prefix/shot.png" --screenshot-after 3 \
  >"$prefix/log" 2>&1 || { cat "$prefix/log" >&2; echo "install check: the installed game failed" >&2; exit 1; }
[ -s "$prefix/shot.png" ] || { cat "$prefix/log" >&2; echo "install check: the installed game drew no picture" >&2; exit 1; }
echo "install check: the installed game started from elsewhere, found its content and drew; its desktop entry and icon are in place"
