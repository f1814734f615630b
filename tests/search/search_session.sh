# shellcheck shell=bash source-path=SCRIPTDIR/../trayicon-e2e
# Sourced first by the desktop search tests, with their arguments:
#   <zorvik-search> <zorvik-convert> <source data folder> <artifacts folder> <zorvik> [x11]
# Runs the test again in an environment of its own (own_environment), where
# it sets up the data folders as installed (provider_tree.py: the files, and
# the `zorvik` the bus starts, which records its starts and runs the real
# program) before the session's bus starts, so that the bus and the desktop
# find them. Sets self, here (the shared desktop helpers), provider, convert,
# zorvik, artifacts, work, tree, variant (x11 or none); defines what
# desktop_session.sh does, the
# conversion the tests type (query, title, description), and what tells the one
# Zorvik: starts, processes, window_shows.
set -uo pipefail

self=$(cd "$(dirname "$0")" && pwd)
here=$self/../trayicon-e2e
# step, until_ok, own_environment, private_bus, start_xvfb, x_shot
source "$here/e2e_lib.sh"

if [ "${1:-}" != --session ]; then
    artifacts=$4
    mkdir -p "$artifacts"
    rm -f "$artifacts"/*.png "$artifacts"/*.log
    work=$(mktemp -d /tmp/zorvik-search.XXXXXX)
    own_environment "$work" bash "$0" --session "$1" "$2" "$3" "$artifacts" "$work" "$5" "${6:-}"
    code=$?
    rm -rf "$work"
    exit $code
fi

provider=$2 convert=$3 data=$4 artifacts=$5 work=$6 zorvik=$7 variant=${8:-}
[ -z "${ASAN_OPTIONS:-}" ] && unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
tree=$work/tree
share=$(/usr/bin/python3 "$self/provider_tree.py" "$tree" "$provider" "$data") || exit 1
export XDG_DATA_DIRS=$share:/usr/local/share:/usr/share PATH=$tree/bin:$PATH
# pids, background, fail; the session's bus, ended with the test
source "$here/desktop_session.sh"

# shellcheck disable=SC2034 # the tests read them
{
    # The answers carry the converter's published digits (its default); the
    # window, which activating them opens, its catalogue's (--catalogue).
    published() { LC_ALL=C.UTF-8 "$convert" "$@"; }
    query="2.5 inch milimeter"
    title="2.5 inch = $(published 2.5 inch milimeter) milimeter"
    # the row's second line (class, factor, exponent form) as the shell's
    # JSON writes it, its middle dots escaped
    description="Length \\u00b7 factor $(published --factor inch milimeter) \\u00b7 $(published -e 2.5 inch milimeter)"
    # a query with the names people type, answered in the window's names
    symbols_query="100 km/h mph"
    symbols_title="100 kilometer / hour = $(published 100 km/h mph) mile / hour (U.S. statute)"
    # the window's own digits for it, which the row names as the catalogue's
    symbols_catalogue="catalogue: $(LC_ALL=C.UTF-8 "$convert" --catalogue 100 km/h mph)"
    # units the catalogue does not have: the names as typed
    pressure_query="100 kPa psi"
    pressure_title="100 kPa = $(published 100 kPa psi) psi"
    temperature_query="70 °F °C"
    temperature_title="70 °F = $(published 70 °F °C) °C"
}
# The bus starts the real program for the window.
echo "$zorvik" >"$tree/window"
# How many times the bus started `zorvik`; how many of its processes run in
# this test's session (its own XDG_RUNTIME_DIR: other tests may run the
# same program meanwhile).
starts() { find "$tree/launches" -type f ! -name '*.tmp' | wc -l; }
processes() {
    local p n=0
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/exe" 2>/dev/null)" = "$zorvik" ] &&
            tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" &&
            n=$((n + 1))
    done
    echo "$n"
}
# The accessibility bus, which the window is read through (read_window.py).
accessibility_start() {
    background at-spi.log /usr/libexec/at-spi-bus-launcher --launch-immediately
    until_ok 30 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner string:org.a11y.Bus
}
read_window() { /usr/bin/python3 "$self/../e2e/read_window.py" "$@"; }
# window_shows VALUE SOURCE DESTINATION CLASS: the window shows that
# conversion, with zorvik-convert's digits.
window_shows() {
    local want
    want=$(printf '%s\n' "$4" "$2" "$3" "$1" "$(LC_ALL=C.UTF-8 "$convert" --catalogue --factor "$2" "$3")" \
        "$(LC_ALL=C.UTF-8 "$convert" --catalogue "$1" "$2" "$3")")
    [ "$(read_window state)" = "$want" ]
}
