# shellcheck shell=bash disable=SC2154 # artifacts: the sourcing test's
# Sourced by the desktop tests once in their own environment
# (own_environment): a D-Bus session of the test's own, the processes the
# test starts in it, and both ended with the test. Defines pids,
# background and fail (which takes a screenshot with the desktop's `shot`).

pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    # What the buses started ends with them.
    [ -n "${system_bus_pid:-}" ] && kill "$system_bus_pid" 2>/dev/null
    kill "$session_bus_pid" 2>/dev/null
    # Helpers the desktop's programs started and left to wait out timeouts
    # of their own (Plasma's plasma_waitforname for a splash that never
    # comes): every process still on this session's bus address, which no
    # process outside the test has, but this shell.
    local env
    for env in /proc/[0-9]*/environ; do
        p=${env#/proc/}
        p=${p%/environ}
        [ "$p" = $$ ] && continue
        tr '\0' '\n' <"$env" 2>/dev/null |
            grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" && kill "$p" 2>/dev/null
    done
    return 0
}
trap cleanup EXIT
# The session's bus, of our own rather than dbus-run-session's: the services
# it starts (some outlive the test by their own timeouts) must not hold the
# test's output open.
bus=$(private_bus) || { echo "FAIL: no D-Bus session" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -1 <<<"$bus")
session_bus_pid=$(tail -1 <<<"$bus")
fail() {
    echo "FAIL: $*" >&2
    shot failure
    exit 1
}
# background <log> <command...>: a process of the session, ended with it.
background() {
    local log=$1
    shift
    "$@" >>"$artifacts/$log" 2>&1 &
    pids+=($!)
}
