# Sourced by the tray end-to-end tests: waiting on a condition, and whether a
# process runs.

step() { echo "== $*"; }

# until_ok <seconds> <command...>: polls the command until it succeeds.
until_ok() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

running() { kill -0 "$1" 2>/dev/null; }
stopped() { ! running "$1"; }
