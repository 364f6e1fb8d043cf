#!/usr/bin/env bash
# Fuzzes one reader of outside bytes under AddressSanitizer and UndefinedBehaviorSanitizer:
#   xml       the configuration's XML reader
#   archive   the configuration archive (zip with a password), and the XML inside it
#   stored    the enciphered stored values, and whole preferences files
#   replies   the JSON of the online services' replies
#   notices   the hosting page's notices and their payloads
#   adtags    the ad tag text and the picture it points at
# With a libFuzzer that can build the reader, libFuzzer drives it; otherwise a seeded mutation loop of RUNS inputs
# from the seeds and the kept cases. A finding stops the run with the sanitizer's report; keep its input under
# tests/fuzz/cases/READER/, from which every run starts, so that the finding stays mended.
# Usage: tests/fuzz/run.sh READER [RUNS] [SEED]      (default 3000000 runs, seed 1; exits 77 when it cannot run here)
#        FUZZ_SECONDS=N tests/fuzz/run.sh READER      stops after N seconds too
# It builds in build/fuzz/READER, or under FUZZ_OUT when that is set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
reader="${1:?usage: run.sh xml|archive|stored|replies|notices|adtags [RUNS] [SEED]}"
runs="${2:-3000000}"
seed="${3:-1}"
out="${FUZZ_OUT:-$root/build/fuzz}/$reader"
cases="$root/tests/fuzz/cases/$reader"
mkdir -p "$out/seeds" "$cases"
fuzz="$root/tests/fuzz"
src="$root/src"

xml_reader=("$src/game/core/xml/xml_reader.cpp" "$src/game/core/asserts.cpp" "$src/platform/local_debugger.cpp"
            "$src/game/core/math/kvx_vector3.cpp")
case "$reader" in
  xml)
    sources=("$fuzz/xml_reader_fuzz.cpp" "${xml_reader[@]}")
    libs=()
    cp "$root/content/config/"*.xml "$out/seeds/"
    ;;
  archive)
    sources=("$fuzz/archive_fuzz.cpp" "$src/game/config/loader/configuration_archive.cpp"
      "$src/engine/io/zip_archive.cpp" "$src/engine/io/late_library.cpp" "${xml_reader[@]}")
    libs=()  # the zip reader opens the zip library by name
    if ! command -v zip >/dev/null; then
      echo "fuzz: the zip command makes the archive seeds; install zip" >&2
      exit 77
    fi
    # Archives as the content server gives them, one whole and one small, under the password the harness knows.
    made="$out/made"
    rm -rf "$made" && mkdir -p "$made/small"
    cp "$root/content/config/config.xml" "$root/content/config/translations.xml" "$made/"
    printf '<config><general version="1"/></config>\n' >"$made/small/config.xml"
    printf '<translations><t key="a"><en>A</en></t></translations>\n' >"$made/small/translations.xml"
    (cd "$made" && zip -q -P fuzz-seed-password "$out/seeds/whole.zip" config.xml translations.xml)
    (cd "$made/small" && zip -q -P fuzz-seed-password "$out/seeds/small.zip" config.xml translations.xml)
    (cd "$made/small" && zip -q "$out/seeds/open.zip" config.xml translations.xml)
    ;;
  stored)
    sources=("$fuzz/stored_values_fuzz.cpp" "$src/game/core/prefs/encrypted_player_prefs.cpp"
      "$src/game/core/app/app_services.cpp" "$src/engine/io/preferences.cpp" "$src/engine/io/blowfish.cpp")
    libs=(-lsqlite3 -lnettle)
    /usr/bin/python3 - "$out/seeds" <<'EOF'
import os, sqlite3, sys
seeds = sys.argv[1]
# Enciphered values are hexadecimal text of whole 8-byte blocks; the first byte says where the text goes.
for mode in (0, 1, 2):
    for n, text in enumerate(("00112233445566778899aabbccddeeff", "0123456789abcdef", "41", "", "zz")):
        open(os.path.join(seeds, f"text-{mode}-{n}"), "wb").write(bytes([mode]) + text.encode())
path = os.path.join(seeds, "file.db")
if os.path.exists(path):
    os.remove(path)
db = sqlite3.connect(path)
db.execute("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
db.executemany("INSERT INTO preferences VALUES (?, ?)", [("6ca07fdf2507a522", "00112233445566778899aabbccddeeff"),
                                                        ("a1b2", "0123456789abcdef"), ("n", 3), ("f", 0.5)])
db.commit()
db.close()
data = open(path, "rb").read()
os.remove(path)
open(os.path.join(seeds, "file-3"), "wb").write(bytes([3]) + data)
EOF
    ;;
  replies)
    sources=("$fuzz/api_reply_fuzz.cpp")
    libs=()
    printf '{"error":null,"data":{"scores":[{"id":"1","score":12,"name":"A\\u00e9"}],"time":1.5e3}}' >"$out/seeds/ok.json"
    printf '{"error":"NOT_LOGGED_IN","error_list":["a","b"]}' >"$out/seeds/error.json"
    printf '{"time":"2027-01-31T12:00:00Z","unix":1801396800}' >"$out/seeds/time.json"
    printf '[1,-2,3.25,true,false,null,"x",{},[]]' >"$out/seeds/values.json"
    ;;
  notices)
    sources=("$fuzz/page_notice_fuzz.cpp" "$src/game/portal/pellora_utils.cpp" "$src/game/portal/portal_records.cpp")
    libs=()
    printf 'userDetails\n{"id":"12","nickname":"a","worldRank":1.5,"avatar":"TRUE","userLevel":-3,"sid":"s"}' \
      >"$out/seeds/user"
    printf 'highscores\n{"1":{"user_id":7,"username":"b","score":"99","rank":2,"registered":1,"position":3}}' \
      >"$out/seeds/scores"
    printf 'award_unlocked\n{"code":0,"message":"ok","id":5,"title":"T","description":"D"}' >"$out/seeds/award"
    printf 'embedVars\n{"pl_sessid":"x","lang":"en","w":960}' >"$out/seeds/embed"
    ;;
  adtags)
    sources=("$fuzz/ad_tag_fuzz.cpp" "$src/game/services/ad_tag_text.cpp" "$src/engine/render/image.cpp"
      "$src/engine/base/math.cpp")
    # The picture code takes fmt from the engine's precompiled header.
    libs=($(pkg-config --cflags --libs stb) -include fmt/format.h)
    printf "<a href='x'><img src='http://ads.example/p/banner.JPG'/></a><img src=\\\\'http://ads.example/t?a=1&amp;b=2\\\\' />" \
      >"$out/seeds/tag"
    /usr/bin/python3 - "$out/seeds" <<'EOF'
import struct, sys, zlib
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
raw = b"".join(b"\x00" + bytes([x * 60, 255 - x * 60, 128, 255]) * 4 for x in range(4))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1] + "/picture", "wb").write(b"\x01" + png)
EOF
    ;;
  *)
    echo "run.sh: no reader \"$reader\" (xml, archive, stored, replies, notices, adtags)" >&2
    exit 2
    ;;
esac
sources+=("$src/engine/base/log.cpp" "$src/engine/io/json.cpp")
xml_used=()
for source in "${sources[@]}"; do [ "$source" = "${xml_reader[0]}" ] && xml_used=(yes); done
libs+=(-lfmt)
shopt -s nullglob
kept=("$cases"/*)
shopt -u nullglob
sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
# Sections of their own let the link drop what the readers never call, with what it needs.
link=(-ffunction-sections -Wl,--gc-sections)

# Built again only when a source of the game or of the harnesses is newer than the last build.
fresh() { [ -e "$1" ] && [ -z "$(find "$src" "$fuzz" -newer "$1" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; }

# A clang that could not build the reader is not asked again until a source changes; nor is one whose library lacks
# the source locations that the game's asserts use (the XML reader's closure).
if [ "${#xml_used[@]}" -gt 0 ] && ! printf '#include <source_location>\nauto here = std::source_location::current();\n' |
  clang++ -std=c++20 -x c++ -fsyntax-only - 2>/dev/null; then
  mkdir -p "$out" && echo "clang's library has no std::source_location" >"$out/clang.log" && touch "$out/clang.failed"
fi
if ! fresh "$out/clang.failed" && { fresh "$out/fuzz" || clang++ -std=c++20 -g -O1 -fsanitize=fuzzer "${sanitize[@]}" "${link[@]}" -I "$src" -I "$fuzz" "${sources[@]}" \
  "${libs[@]}" -o "$out/fuzz" 2>"$out/clang.log" || { touch "$out/clang.failed" && false; }; }; then
  mkdir -p "$out/corpus"
  cp "$out/seeds/"* "$out/corpus/"
  limit=(-runs="$runs")
  if [ -n "${FUZZ_SECONDS:-}" ]; then limit=(-max_total_time="$FUZZ_SECONDS"); fi
  # Kept cases are read first, each run; new findings go beside them.
  exec "$out/fuzz" "${limit[@]}" -seed="$seed" -max_len=65536 -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$cases/" "$out/corpus" "$cases"
fi
echo "fuzz: clang cannot build the $reader reader here (see $out/clang.log); a seeded mutation loop runs instead" >&2
fresh "$out/mutate" || g++ -std=c++20 -g -O1 "${link[@]}" "${sanitize[@]}" -I "$src" -I "$fuzz" "${sources[@]}" \
  "$fuzz/mutation_main.cpp" "${libs[@]}" -o "$out/mutate"
FUZZ_MAX_LEN=65536 exec "$out/mutate" "$runs" "$seed" "$out/seeds/"* "${kept[@]}"
