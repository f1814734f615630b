#!/usr/bin/env bash
# zorvik-search in a real GNOME Shell 43 (headless Wayland, a D-Bus session
# and data folders of the test's own holding the installed files): a query
# typed key by key into the overview's search entry shows Zorvik's answer in
# the shell's results (read from the shell's own actors, a screenshot kept),
# and Return activates it: the bus starts `zorvik` on the conversion (read
# through the accessibility bus), and the shell's window tracker knows the
# window as Zorvik. Then one Zorvik: activated again (ActivateResult called
# as the shell calls it), with its tray icon
# shown, it stays one process, one window and one icon and shows the new
# conversion; minimized to the tray and activated, the window comes back on
# its conversion, with the focus; behind another program's window, a plain
# `zorvik` started with the shell's launch token (XDG_ACTIVATION_TOKEN), as a
# launcher starts it, brings it to the front with the focus (on X11 ending
# the launch the shell waited for), and ends. The
# calls the shell makes to the provider are logged (provider-calls.log).
# With x11, the same in GNOME Shell on X11 (gnome-shell --x11 on an Xvfb),
# where the launcher's token is the startup id (DESKTOP_STARTUP_ID).
# Usage: search_gnome.sh <zorvik-search> <zorvik-convert> <source data folder> <artifacts folder> <zorvik> [x11]
# shellcheck source-path=SCRIPTDIR
# The test's own environment, session and data folders; the conversion typed
source "$(dirname "$0")/search_session.sh"
# shellcheck disable=SC2034 # desktop_gnome.sh reads it
desktop=gnome-${variant:-wayland}
# display_start, shot, gnome (gnome.py)
# shellcheck source=../trayicon-e2e/desktop_gnome.sh
source "$here/desktop_gnome.sh"

provider_id=io.github.zorvik.Zorvik.desktop

step "start GNOME Shell"
display_start || fail "the shell did not start"
# The tray's watcher and host, for tray_start.
sni() { /usr/bin/python3 "$here/sni.py" "$@"; }
if [ "$desktop" = gnome-x11 ]; then
    # The shell comes after the bare display there, the tray with it.
    tray_start || fail "the shell did not start"
    display_variable=DISPLAY toolkit=x11 token_variable=DESKTOP_STARTUP_ID
else
    display_variable=WAYLAND_DISPLAY toolkit=wayland token_variable=XDG_ACTIVATION_TOKEN
fi
accessibility_start || fail "no accessibility bus"
# What the bus starts (the window) shows on the shell's display, readable.
dbus-update-activation-environment "$display_variable" QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ||
    fail "could not set the bus's activation environment"
background provider-calls.log dbus-monitor --session \
    "type='method_call',interface='org.gnome.Shell.SearchProvider2'"

step "the shell found the provider"
# The shell's search providers, by the application they belong to.
providers='imports.ui.main.overview._overview.controls._searchController._searchResults._providers'
gnome eval "$providers.some(p => p.id === '$provider_id')" >/dev/null ||
    fail "the shell did not load the search provider: $(gnome eval "$providers.map(p => p.id)")"

step "open the overview, type '$query' key by key"
overview_open() {
    gnome eval '(() => { const o = imports.ui.main.overview;
        if (!o.visible) o.show();
        if (!o.visible || o.animationInProgress) return false;
        o.searchEntry.grab_key_focus();
        return global.stage.key_focus === o.searchEntry.clutter_text; })()'
}
until_ok 30 overview_open || fail "the overview did not open with the key focus in its search entry"
entry_is() { [ "$(gnome eval 'imports.ui.main.overview.searchEntry.get_text()')" = "\"$1\"" ]; }
for ((i = 0; i < ${#query}; i++)); do
    gnome type "${query:i:1}" || fail "could not type"
    until_ok 10 entry_is "${query:0:i+1}" || fail "the search entry does not show '${query:0:i+1}'"
done

step "the shell shows Zorvik's answer"
# Every text the shell shows in Zorvik's part of the results.
shown="(() => { const p = $providers.find(p => p.id === '$provider_id');
    if (!p || !p.display || !p.display.mapped) return [];
    const texts = [], walk = a => { if (a instanceof imports.gi.St.Label && a.mapped)
        texts.push(a.get_text()); a.get_children().forEach(walk); };
    walk(p.display); return texts; })()"
answer_shown() {
    local texts
    texts=$(gnome eval "$shown") || return 1
    grep -qF "\"$title\"" <<<"$texts" && grep -qF "\"$description\"" <<<"$texts"
}
until_ok 60 answer_shown || fail "no answer '$title' in the shell's results: $(gnome eval "$shown")"
echo "shown: $(gnome eval "$shown")"
shot search-results

step "Return opens the window on the conversion: the bus starts zorvik"
gnome key Return || fail "could not press Return"
until_ok 60 window_shows 2.5 inch milimeter Length ||
    fail "the window does not show the conversion: $(read_window state | tr '\n' '|')"
[ "$(starts)/$(processes)" = 1/1 ] || fail "$(starts) starts, $(processes) processes of zorvik"

step "the shell's window tracker knows the window as Zorvik"
conversion_window='global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() === "Conversion")'
tracked="(() => { const w = $conversion_window; if (!w) return null;
    const app = imports.gi.Shell.WindowTracker.get_default().get_window_app(w);
    return [app ? app.get_id() : null, w.get_wm_class(), w.get_gtk_application_id()]; })()"
tracked_as_zorvik() { gnome eval "$tracked" | grep -q '^\["io.github.zorvik.Zorvik.desktop"'; }
until_ok 10 tracked_as_zorvik || fail "the window tracker says $(gnome eval "$tracked")"
echo "window tracker: $(gnome eval "$tracked")"

step "its icon in the tray"
enable_appindicator || fail "could not switch the AppIndicator extension on"
icons_are() { [ "$(gnome icons | wc -l)" = "$1" ]; }
until_ok 30 icons_are 1 || fail "$(gnome icons | wc -l) tray icons"

# One process started once, one window, one icon.
windows() { gnome eval "global.get_window_actors().filter(a => a.meta_window.get_title() === 'Conversion').length"; }
one_zorvik() {
    local seen
    seen="$(starts)/$(processes)/$(windows)/$(gnome icons | wc -l)"
    [ "$seen" = 1/1/1/1 ] || { echo "starts/processes/windows/icons: $seen"; return 1; }
}
# activate TERMS...: what the shell asks of the provider for a result chosen.
activate() {
    /usr/bin/python3 - "$@" <<'PY'
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
def call(method, signature, args, reply):
    return bus.call_sync("io.github.zorvik.Zorvik.SearchProvider",
                         "/io/github/zorvik/Zorvik/SearchProvider", "org.gnome.Shell.SearchProvider2",
                         method, GLib.Variant(signature, args),
                         GLib.VariantType(reply) if reply else None, 0, 60000, None)
ids = call("GetInitialResultSet", "(as)", (sys.argv[1:],), "(as)").unpack()[0]
call("ActivateResult", "(sasu)", (ids[0], sys.argv[1:], 0), None)
PY
}
window_is() { [ "$(gnome window Conversion)" = "$1" ]; }
focused() { gnome eval 'global.display.focus_window ? global.display.focus_window.get_title() : ""'; }

step "a second activation: the same window shows it"
activate 3 foot inch || fail "the provider did not take the activation"
until_ok 30 window_shows 3 foot inch Length ||
    fail "the window does not show 3 foot inch: $(read_window state | tr '\n' '|')"
why=$(one_zorvik) || fail "not one Zorvik: $why"
shot second-activation

step "minimized to the tray, activated: the window comes back on the new conversion"
minimize
until_ok 15 window_is absent || fail "the window did not go to the tray (it is $(gnome window Conversion))"
activate 4 inch milimeter || fail "the provider did not take the activation"
until_ok 30 window_is shown || fail "the window stayed $(gnome window Conversion)"
until_ok 30 window_shows 4 inch milimeter Length ||
    fail "the window does not show 4 inch milimeter: $(read_window state | tr '\n' '|')"
why=$(one_zorvik) || fail "not one Zorvik: $why"
is_focused() { [ "$(focused)" = '"Conversion"' ]; }
until_ok 10 is_focused || fail "the focus is on $(focused), not on the window"
shot restored-by-activation

step "another program's window in front: a plain second start, with the launcher's token, brings the window to the front and ends with 0"
# A window of another client, which takes the focus.
background other-window.log env GDK_BACKEND=$toolkit /usr/bin/python3 -c '
import gi; gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
w = Gtk.Window(title="Other"); w.connect("destroy", Gtk.main_quit); w.show_all(); Gtk.main()'
is_other() { [ "$(focused)" = '"Other"' ]; }
until_ok 30 is_other || fail "the other window did not take the focus (it is on $(focused))"
# The token the shell gives a launch of Zorvik, as its dash does.
token=$(gnome eval "(() => {
    const app = imports.gi.Shell.AppSystem.get_default().lookup_app('io.github.zorvik.Zorvik.desktop');
    return global.create_app_launch_context(global.display.get_current_time_roundtrip(), -1)
        .get_startup_notify_id(app.get_app_info(), []); })()" | tr -d '"')
[ -n "$token" ] || fail "the shell gave no launch token"
# The launch the shell now waits for (its startup sequence).
launches() { gnome eval 'imports.gi.Shell.WindowTracker.get_default().get_startup_sequences().length'; }
[ "$(launches)" = 1 ] || fail "$(launches) launches pending in the shell, not the one"
env "$token_variable=$token" "$zorvik" >"$artifacts/second-start.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "the second start ended with $code: $(cat "$artifacts/second-start.log")"
until_ok 10 is_focused || fail "the focus stayed on $(focused)"
# On X11 the window ends it with the startup notification's message; the
# shell on Wayland keeps it until its own timeout, token spent or not.
launch_ended() { [ "$(launches)" = 0 ]; }
if [ "$desktop" = gnome-x11 ]; then
    until_ok 10 launch_ended || fail "the shell still waits for the launch"
fi
why=$(one_zorvik) || fail "not one Zorvik: $why"
shot focused-by-token

step "type a query with the names people type: '$symbols_query'"
until_ok 30 overview_open || fail "the overview did not open again with the key focus in its entry"
gnome eval 'imports.ui.main.overview.searchEntry.set_text("")' >/dev/null
until_ok 10 entry_is "" || fail "the search entry was not emptied"
for ((i = 0; i < ${#symbols_query}; i++)); do
    gnome type "${symbols_query:i:1}" || fail "could not type"
    until_ok 10 entry_is "${symbols_query:0:i+1}" || fail "the search entry does not show '${symbols_query:0:i+1}'"
done
# The published digits, and the window's beside them with the reason.
symbols_shown() {
    local texts
    texts=$(gnome eval "$shown") || return 1
    grep -qF "\"$symbols_title\"" <<<"$texts" && grep -qF "$symbols_catalogue\"" <<<"$texts"
}
until_ok 60 symbols_shown ||
    fail "no answer '$symbols_title' with '$symbols_catalogue' in the shell's results: $(gnome eval "$shown")"
echo "shown: $(gnome eval "$shown")"
shot search-symbols

# search_for TEXT TITLE: the entry emptied, TEXT typed key by key, and the
# shell shows TITLE among Zorvik's results. A character the virtual
# keyboard's keymap has no key for ('°' in the US map) goes in as the text
# an input method would commit.
search_for() {
    local text=$1 want=$2 typed='' c i
    until_ok 30 overview_open || fail "the overview did not open again with the key focus in its entry"
    gnome eval 'imports.ui.main.overview.searchEntry.set_text("")' >/dev/null
    until_ok 10 entry_is "" || fail "the search entry was not emptied"
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        typed+=$c
        if [[ $c == [[:print:]] && $c == [\ -~] ]]; then
            gnome type "$c" || fail "could not type"
        else
            gnome eval "imports.ui.main.overview.searchEntry.clutter_text.insert_text('$c', -1)" >/dev/null
        fi
        until_ok 10 gnome eval "imports.ui.main.overview.searchEntry.get_text() === '$typed'" ||
            fail "the search entry does not show '$typed'"
    done
    # Compared in the shell: its JSON writes '°' as an escape.
    title_shown() { gnome eval "$shown.includes('$want')" >/dev/null; }
    until_ok 60 title_shown || fail "no answer '$want' in the shell's results: $(gnome eval "$shown")"
    echo "shown: $(gnome eval "$shown")"
}

step "units the catalogue does not have: '$pressure_query', then '$temperature_query'"
search_for "$pressure_query" "$pressure_title"
shot search-pressure
search_for "$temperature_query" "$temperature_title"
shot search-temperature

# What the shell asked of the provider while the queries were typed.
for method in GetInitialResultSet GetSubsearchResultSet GetResultMetas ActivateResult; do
    echo "$method: $(grep -c "member=$method" "$artifacts/provider-calls.log") calls"
done
echo "PASS"
