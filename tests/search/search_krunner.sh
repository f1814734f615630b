#!/usr/bin/env bash
# zorvik-search in a real KRunner (Plasma 5.27) on an Xvfb, a D-Bus session
# and data folders of the test's own holding the installed files: KRunner
# loads the D-Bus plugin file, asks the provider (started by the bus) with
# Match for a query put in its entry, gets Zorvik's answer (read from the
# reply on the bus) and lists it (the window grows by a row; a screenshot),
# and Return on the row (Run) makes the bus start `zorvik` on the conversion
# (read through the accessibility bus), its WM_CLASS the desktop entry's
# StartupWMClass; another match run (KRunner's Run,
# called as KRunner calls it) reaches that same window: one start, one
# process, one window.
# Usage: search_krunner.sh <zorvik-search> <zorvik-convert> <source data folder> <artifacts folder> <zorvik>
# shellcheck source-path=SCRIPTDIR
# The test's own environment, session and data folders; the conversion typed
source "$(dirname "$0")/search_session.sh"
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 QT_QPA_PLATFORM=xcb \
    QT_QUICK_BACKEND=software LIBGL_ALWAYS_SOFTWARE=1
shot() { x_shot "$1"; }

step "start KRunner"
start_xvfb "$work/display" -screen 0 1280x800x24 || fail "no X display"
pids+=($!)
accessibility_start || fail "no accessibility bus"
# What the bus starts (the window) shows on this display, readable.
dbus-update-activation-environment DISPLAY QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ||
    fail "could not set the bus's activation environment"
background bus-calls.log dbus-monitor --session "type='method_call',interface='org.kde.krunner1'" \
    "type='method_return'"
background krunner.log krunner
krunner_runs() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.kde.krunner | grep -q 'boolean true'; }
until_ok 60 krunner_runs || fail "KRunner did not start"

# Its window empty, before any query: the entry alone.
gdbus call --session --dest org.kde.krunner --object-path /App --method org.kde.krunner.App.display >/dev/null ||
    fail "KRunner's window did not open"
krunner_window() { xdotool search --onlyvisible --class krunner | head -1; }
until_ok 30 krunner_window || fail "KRunner's window is not shown"
window=$(krunner_window)
window_height() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x//p'; }
bare_height=$(window_height)

step "query '$query'"
# query_shown [QUERY TITLE]: KRunner asked the provider and got the answer.
query_shown() {
    gdbus call --session --dest org.kde.krunner --object-path /App --method org.kde.krunner.App.query "${1:-$query}" &&
        until_ok 10 grep -qF "string \"${2:-$title}\"" "$artifacts/bus-calls.log"
}
until_ok 60 query_shown || fail "KRunner got no answer '$title' from the provider"
grep -q "destination=io.github.zorvik.Zorvik.SearchProvider .*member=Match" "$artifacts/bus-calls.log" ||
    fail "KRunner did not call the provider's Match"
echo "KRunner asked the provider and got: $title"
# The reply on the bus comes before the row is drawn; the window grows below
# the entry when it lists the match.
rows_shown() { [ "$(window_height)" -gt "$bare_height" ]; }
until_ok 30 rows_shown || fail "KRunner did not list the match (its window stayed $bare_height px tall)"
shot krunner-results

step "Return runs the match: the bus starts zorvik on the conversion"
xdotool windowfocus --sync "$window" key Return
until_ok 60 window_shows 2.5 inch milimeter Length ||
    fail "the window does not show the conversion: $(read_window state | tr '\n' '|')"
[ "$(starts)/$(processes)" = 1/1 ] || fail "$(starts) starts, $(processes) processes of zorvik"
shot window
# On X11 a desktop ties the window to its launcher by WM_CLASS: the class
# is the desktop entry's StartupWMClass.
wm_class=$(xprop -id "$(xdotool search --onlyvisible --name '^Conversion$' | head -1)" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$data/io.github.zorvik.Zorvik.desktop")
[[ "$wm_class" == *", \"$startup_class\"" ]] ||
    fail "the window's $wm_class does not match StartupWMClass=$startup_class"
echo "$wm_class"

step "another match run: the same window shows it, one process"
# KRunner's call for a match chosen, made here: a second Return in KRunner's
# list may still find the first query's row.
provider_call() {
    gdbus call --session --dest io.github.zorvik.Zorvik.SearchProvider \
        --object-path /io/github/zorvik/Zorvik/SearchProvider --method "org.kde.krunner1.$1" "${@:2}"
}
match_id=$(provider_call Match "3 foot inch" | sed -n "s/^(\[('\([^']*\)'.*/\1/p")
[ -n "$match_id" ] || fail "no match for '3 foot inch'"
provider_call Run "$match_id" "" >/dev/null || fail "Run '$match_id' failed"
windows() { xdotool search --onlyvisible --name '^Conversion$' | wc -l; }
until_ok 30 window_shows 3 foot inch Length ||
    fail "the window does not show 3 foot inch: $(read_window state | tr '\n' '|')"
[ "$(starts)/$(processes)/$(windows)" = 1/1/1 ] ||
    fail "starts/processes/windows: $(starts)/$(processes)/$(windows)"
step "a query with the names people type: '$symbols_query'"
until_ok 60 query_shown "$symbols_query" "$symbols_title" ||
    fail "KRunner got no answer '$symbols_title' from the provider"
echo "KRunner asked the provider and got: $symbols_title"
for pair in "$pressure_query|$pressure_title" "$temperature_query|$temperature_title"; do
    until_ok 60 query_shown "${pair%%|*}" "${pair#*|}" ||
        fail "KRunner got no answer '${pair#*|}' from the provider"
    echo "KRunner asked the provider and got: ${pair#*|}"
done
shot krunner-symbols

for method in Match Actions Run; do
    echo "$method: $(grep -c "destination=io.github.zorvik.Zorvik.SearchProvider .*member=$method" \
        "$artifacts/bus-calls.log") calls"
done
echo "PASS"
