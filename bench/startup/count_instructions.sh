#!/usr/bin/env bash
# Counts, with valgrind's callgrind, the instructions the main thread of a
# program runs from its start to showing the window "Conversion" (the last
# QXcbWindow::show before that window maps), under an Xvfb and a session
# bus of its own: a figure the machine's load does not move, beside the
# wall-clock times scripts/measure takes. Threads other than the main one
# are counted apart (Qt's display and bus threads, Zorvik's icon decoding).
# Usage: bench/startup/count_instructions.sh <build dir> [program...]
# (default programs: the build's zorvik and bench/startup/bare_window)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:?usage: count_instructions.sh <build dir> [program...]}" && pwd)
shift
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=("$build/src/app/zorvik" "$build/bench/startup/bare_window")
probe=$build/bench/startup/startup_probe

. scripts/lib/xvfb.sh
work=$(mktemp -d)
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$bus")
bus_pid=$(tail -1 <<<"$bus")
trap 'stop_xvfb; kill "$bus_pid"; rm -rf "$work"' EXIT
start_xvfb

total() { awk '/^totals:/ { print $2 }' "$1"; }
for program in "${programs[@]}"; do
  out=$work/$(basename "$program")
  "$probe" Conversion 300 600 valgrind --tool=callgrind --separate-threads=yes \
    --dump-after='QXcbWindow::show*' --callgrind-out-file="$out.%p" "$program" >/dev/null 2>&1 ||
    { echo "$program: no window under callgrind" >&2; exit 1; }
  # Dumps of the main thread, one per window shown; the last is the main
  # window's. The files without a dump number hold each thread's rest.
  main=0
  for dump in "$out".*.*-01; do main=$((main + $(total "$dump"))); done
  others=0
  for rest in "$out".*-0[2-9]; do [ -e "$rest" ] && others=$((others + $(total "$rest"))); done
  printf '%s: main thread to the window shown: %d instructions (other threads, whole run: %d)\n' \
    "$(basename "$program")" "$main" "$others"
done
