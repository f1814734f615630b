# shellcheck shell=bash source-path=SCRIPTDIR/../trayicon-e2e
# Sourced first by the desktop search tests, with their arguments:
#   <zorvik-search> <zorvik-convert> <source data folder> <artifacts folder>
# Runs the test again in an environment of its own (own_environment), where
# it sets up the data folders as installed (provider_tree.py: the files, and
# the `zorvik` that records its starts) before the session's bus starts, so
# that the bus and the desktop find them. Sets self, here (the shared desktop
# helpers), provider, convert, artifacts, work, tree; defines what
# desktop_session.sh does, the conversion the tests type (query, title,
# description, window_options) and started_as_wanted.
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
    own_environment "$work" bash "$0" --session "$1" "$2" "$3" "$artifacts" "$work"
    code=$?
    rm -rf "$work"
    exit $code
fi

provider=$2 convert=$3 data=$4 artifacts=$5 work=$6
[ -z "${ASAN_OPTIONS:-}" ] && unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
tree=$work/tree
share=$(/usr/bin/python3 "$self/provider_tree.py" "$tree" "$provider" "$data") || exit 1
export XDG_DATA_DIRS=$share:/usr/local/share:/usr/share PATH=$tree/bin:$PATH
# pids, background, fail; the session's bus, ended with the test
source "$here/desktop_session.sh"

# shellcheck disable=SC2034 # the tests read them
{
    query="2.5 inch milimeter"
    title="2.5 inch = $(LC_ALL=C.UTF-8 "$convert" 2.5 inch milimeter) milimeter"
    # the row's second line (class, factor, exponent form) as the shell's
    # JSON writes it, its middle dots escaped
    description="Length \\u00b7 factor $(LC_ALL=C.UTF-8 "$convert" --factor inch milimeter) \\u00b7 $(LC_ALL=C.UTF-8 "$convert" -e 2.5 inch milimeter)"
}
window_options=$'--class=Length\n--from=inch\n--to=milimeter\n--value=2.5'
# The options `zorvik` was last started with, one a line.
started() {
    /usr/bin/python3 -B -c "import sys; sys.path.insert(0, '$self')
from provider_tree import launched
runs = launched('$tree'); print('\n'.join(runs[-1]) if runs else '')"
}
started_as_wanted() { [ "$(started)" = "$window_options" ]; }
