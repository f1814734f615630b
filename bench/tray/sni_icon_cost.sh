#!/usr/bin/env bash
# What Qt 6.4's synchronous bus calls cost the GUI thread when it makes a
# StatusNotifierItem: sni_icon_cost run on a session bus of its own with a
# small watcher (watcher.py), reached through slow_bus.py, which holds each
# answer of the bus back by a given delay. Prints, for each delay, the median
# of five runs for the first icon and the second, and the round trips that
# the extra time over no delay counts.
# Usage: sni_icon_cost.sh <sni_icon_cost executable> [delays in ms...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# step, until_ok, start_xvfb
source "$here/../../tests/trayicon-e2e/e2e_lib.sh"
program=$1
shift
delays=("$@")
[ ${#delays[@]} -gt 0 ] || delays=(0 20 50 100)

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work/display" -screen 0 640x480x24 || { echo "no Xvfb" >&2; exit 1; }
pids+=($!)
export QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP KDE_FULL_SESSION

bus_pid=$(dbus-daemon --session --address="unix:path=$work/bus" --fork --print-pid=1) || exit 1
pids+=("$bus_pid")
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" /usr/bin/python3 "$here/watcher.py" &
pids+=($!)
watcher_up() {
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" dbus-send --session --print-reply \
        --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.kde.StatusNotifierWatcher | grep -q true
}
until_ok 20 watcher_up || { echo "the watcher did not start" >&2; exit 1; }

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
base_first=
printf '%8s %12s %12s %14s\n' "delay" "first icon" "second icon" "round trips"
for delay in "${delays[@]}"; do
    rm -f "$work/slow"
    /usr/bin/python3 "$here/slow_bus.py" "$work/bus" "$work/slow" "$delay" &
    slow_pid=$!
    until_ok 10 test -S "$work/slow"
    : >"$work/runs"
    for _ in 1 2 3 4 5; do
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/slow" "$program" >>"$work/runs" 2>/dev/null
    done
    kill "$slow_pid"
    wait "$slow_pid" 2>/dev/null
    first=$(awk '{print $2}' "$work/runs" | median)
    second=$(awk '{print $4}' "$work/runs" | median)
    [ -z "$base_first" ] && base_first=$first
    trips=-
    ((delay > 0)) && trips=$(awk -v f="$first" -v b="$base_first" -v d="$delay" \
        'BEGIN {printf "%.1f", (f - b) / d}')
    printf '%6s ms %9s ms %9s ms %14s\n' "$delay" "$first" "$second" "$trips"
done
