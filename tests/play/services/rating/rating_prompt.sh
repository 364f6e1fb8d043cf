#!/bin/sh
# Starts the game twice on one data folder, as two processes: the first script, then the second.
# Usage: rating_prompt.sh DRIVER FIRST SECOND [DRIVER FLAGS...]
set -eu
driver=$1 first=$2 second=$3
shift 3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$driver" --data-dir "$data/profile" "$@" "$first"
"$driver" --data-dir "$data/profile" "$@" "$second"
