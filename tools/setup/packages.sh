#!/usr/bin/env bash
# Installs whichever Debian packages of packages.txt are missing. Usage: packages.sh runtime|test
# Uses sudo only when not already root, and touches apt only when something is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
want="${1:-runtime}"

mapfile -t wanted < <(awk -v want="$want" '
  /^[[:space:]]*(#|$)/ { next }
  $2 == "test" && want != "test" { next }
  { print $1 }' "$root/packages.txt")

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
