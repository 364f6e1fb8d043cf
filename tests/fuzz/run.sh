#!/usr/bin/env bash
# Fuzzes the configuration's XML reader under AddressSanitizer and UndefinedBehaviorSanitizer. With a libFuzzer that
# can build the reader, libFuzzer drives it; otherwise a seeded mutation loop of RUNS inputs from the built-in
# configuration files and the kept cases. A finding stops the run with the sanitizer's report; keep its input under
# tests/fuzz/cases/, which the reader's regression test reads.
# Usage: tests/fuzz/run.sh [RUNS] [SEED]      (default 3000000 runs, seed 1)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/build/fuzz"
runs="${1:-3000000}"
seed="${2:-1}"
mkdir -p "$out"
sources=(
  "$root/tests/fuzz/xml_reader_fuzz.cpp"
  "$root/src/game/core/xml/xml_reader.cpp"
  "$root/src/game/core/asserts.cpp"
  "$root/src/engine/base/log.cpp"
  "$root/src/game/core/math/kvx_vector3.cpp"
)
seeds=("$root/content/config/"*.xml)
shopt -s nullglob
seeds+=("$root/tests/fuzz/cases/"*.xml)
sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

if clang++ -std=c++20 -g -O1 -fsanitize=fuzzer "${sanitize[@]}" -I "$root/src" "${sources[@]}" -lfmt \
  -o "$out/xml_reader_fuzz" 2>/dev/null; then
  mkdir -p "$out/corpus"
  cp "${seeds[@]}" "$out/corpus/"
  exec "$out/xml_reader_fuzz" -runs="$runs" -seed="$seed" -max_len=4096 -timeout=5 \
    -artifact_prefix="$root/tests/fuzz/cases/" "$out/corpus"
fi
echo "fuzz: clang cannot build the reader here; a seeded mutation loop runs instead" >&2
# Sections of their own let the link drop the vector maths that the reader never calls, with what they need.
g++ -std=c++20 -g -O1 -ffunction-sections -Wl,--gc-sections "${sanitize[@]}" -I "$root/src" "${sources[@]}" "$root/tests/fuzz/mutation_main.cpp" -lfmt \
  -o "$out/xml_reader_mutate"
exec "$out/xml_reader_mutate" "$runs" "$seed" "${seeds[@]}"
