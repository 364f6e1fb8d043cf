#!/usr/bin/env bash
# The configuration download end to end, through the driver: a newer password-protected archive from a loopback
# server replaces the built-in configuration at the next start, and a 404 then leaves it in use with one line.
# Usage: content_server.sh DRIVER CONTENT_SOURCE
set -euo pipefail
driver="$1" source="$2"
work="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/site" "$work/zip" "$work/profile"
sed 's/<config version="1">/<config version="9">/' "$source/config/config.xml" > "$work/zip/config.xml"
sed 's/<translations version="1">/<translations version="9">/' "$source/config/translations.xml" \
  > "$work/zip/translations.xml"
(cd "$work/zip" && zip -q -P "night drive 42" "$work/site/config_v4.zip" config.xml translations.xml)
echo 9 > "$work/site/versions.txt"

# A static server on a free loopback port, which it writes down once it listens.
python3 - "$work/site" "$work/port" <<'PY' &
import functools, http.server, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2] + ".tmp", "w").write(str(server.server_address[1]))
import os; os.rename(sys.argv[2] + ".tmp", sys.argv[2])
server.serve_forever()
PY
server=$!
for _ in $(seq 1 100); do [ -f "$work/port" ] && break; sleep 0.05; done
online=(--data-dir "$work/profile" --no-render --scene preloader
        --content-server "http://127.0.0.1:$(cat "$work/port")/" --archive-password "night drive 42")
# The password is a setting of every start, as the game's settings file holds it.
offline=(--data-dir "$work/profile" --no-render --scene preloader --archive-password "night drive 42")

echo "== first start: the built-in file serves while the archive downloads"
printf 'expect configVersion == 1\nuntil configDownloading == false 600\n' | "$driver" "${online[@]}" - 2> "$work/first.log"
grep -q "Download configuration OK!" "$work/first.log" || { cat "$work/first.log" >&2; exit 1; }
grep -q "night drive 42" "$work/first.log" && { echo "the password was logged" >&2; exit 1; }

echo "== next start, offline: the downloaded archive serves"
printf 'expect configVersion == 9\n' | "$driver" "${offline[@]}" -

echo "== a 404 leaves the last good archive, with one line"
rm "$work/site/config_v4.zip"
printf 'expect configVersion == 9\nuntil configDownloading == false 600\n' | "$driver" "${online[@]}" - 2> "$work/missing.log"
lines=$(grep -cE "^(warning|error): " "$work/missing.log" || true)
# The warning's text ends its first line; the reason follows on the next.
grep -A1 "^warning: Download configuration error:$" "$work/missing.log" | grep -q "^HTTP 404" && [ "$lines" -eq 1 ] || {
  cat "$work/missing.log" >&2
  echo "expected one warning that names the 404, got $lines warnings and errors" >&2
  exit 1
}
printf 'expect configVersion == 9\n' | "$driver" "${offline[@]}" -
echo "content server: ok"
