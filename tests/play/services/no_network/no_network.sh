#!/bin/sh
# Runs the driver under strace and fails if the game made any socket of the internet families or connected to an
# address of them; local (Unix) sockets are allowed. To prove that the watch sees a connection, the same script
# then runs with a time service set on loopback, where the game must be seen to connect.
# Usage: no_network.sh DRIVER SCRIPT [DRIVER FLAGS...]
set -u
driver=$1 script=$2
shift 2
command -v strace >/dev/null || { echo "strace is missing; install the Debian package strace" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pattern='socket\(AF_INET6?,|connect\([0-9]+, \{sa_family=AF_INET6?,|sendto\([^)]*sa_family=AF_INET6?,'

# Runs the script under the watch; $1 names the run, the rest are extra flags.
watch() {
  name=$1
  shift
  strace -f -qq -e trace=socket,connect,sendto,sendmsg -o "$work/$name.trace" \
    "$driver" "$@" "$script" >"$work/$name.out" 2>"$work/$name.err"
}

if ! watch default "$@"; then
  tail -n 20 "$work/default.err" >&2
  echo "the script failed" >&2
  exit 1
fi
if grep -E "$pattern" "$work/default.trace" >&2; then
  echo "with default settings the game used the network (above)" >&2
  exit 1
fi
# The control: the same game told to ask a time service on loopback, which nobody answers.
watch control "$@" --time-service http://127.0.0.1:9/ || true
if ! grep -Eq "$pattern" "$work/control.trace"; then
  echo "the watch saw no connection even with a time service set: it proves nothing" >&2
  exit 1
fi
echo "no network use with default settings; the control's connection was seen"
