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
# The network and zip libraries, and the TLS and cipher libraries they bring, are opened by name when first needed.
late='/(libcurl|libzip|libssl|libcrypto|libgnutls)[.-]'
"$work/prefix/bin/torvane" --data-dir "$work/profile" 2>"$work/game.log" &
pid=$!
sleep 6
mapped="$(grep -oE "$late[^ ]*" "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
kill -TERM "$pid"
wait "$pid"
code=$?
if [ "$code" -ne 0 ] || grep -q "^error" "$work/game.log"; then
  echo "FAILED: the installed game ended with $code" >&2
  cat "$work/game.log" >&2
  exit 1
fi
if [ -n "$mapped" ]; then
  echo "FAILED: with no address set, the installed game mapped $mapped" >&2
  exit 1
fi

# With the time service's address set (a closed port here, so that nothing leaves the machine), the first request
# opens the network library: the installed game must find it, and the request fail only as a connection does.
"$work/prefix/bin/torvane" --data-dir "$work/online" --time-service http://127.0.0.1:9/ 2>"$work/online.log" &
pid=$!
opened=""
for _ in $(seq 1 40); do
  opened="$(grep -oE '/libcurl[^ ]*' "/proc/$pid/maps" | head -n 1)" || true
  [ -n "$opened" ] && grep -q "^warning: DateTimeManager" "$work/online.log" && break
  sleep 0.25
done
kill -TERM "$pid"
wait "$pid"
code=$?
if [ "$code" -ne 0 ] || [ -z "$opened" ] || grep -q "^error" "$work/online.log" ||
  ! grep -q "^warning: DateTimeManager" "$work/online.log"; then
  echo "FAILED: with an address set, the installed game ended with $code, network library '${opened:-none}'" >&2
  cat "$work/online.log" >&2
  exit 1
fi
