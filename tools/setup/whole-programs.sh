#!/usr/bin/env bash
# Runs every test program of a build folder whole, as a newcomer would by hand: one process each, from the build
# folder, with none of the environment ctest sets. A test that leaves process-wide state behind fails a later one
# here, where ctest's one process a test would hide it.
# Usage: whole-programs.sh BUILD_FOLDER [JOBS]
set -euo pipefail
build="$(realpath "$1")"
jobs="${2:-${TORVANE_JOBS:-$(nproc)}}"
logs="$build/whole-programs"
rm -rf "$logs"
mkdir -p "$logs"
cd "$build"
mapfile -t programs < <(find tests -maxdepth 1 -type f -name 'test_*' -executable -printf '%f\n' | sort)
[ ${#programs[@]} -gt 0 ] || { echo "whole programs: no test program in $build/tests" >&2; exit 1; }
run_one() {
  if env -i PATH="$PATH" HOME="$HOME" "./tests/$1" >"$2/$1.log" 2>&1; then
    echo "whole programs: $1 passed"
  else
    echo "whole programs: $1 FAILED; its output:" >&2
    tail -n 60 "$2/$1.log" >&2
    return 1
  fi
}
export -f run_one
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$logs"
