#!/usr/bin/env bash
# Configures (once) and builds one preset. Usage: build.sh PRESET [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
preset="$1"
shift
cd "$root"
jobs="${TORVANE_JOBS:-$(nproc)}"
export CCACHE_DIR="${CCACHE_DIR:-$root/build/.ccache}"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build "build/$preset" -j "$jobs" ${1:+--target "$@"}
