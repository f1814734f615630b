#!/usr/bin/env bash
# zorvik-search in a real GNOME Shell 43 (headless Wayland, a D-Bus session
# and data folders of the test's own holding the installed files): a query
# typed key by key into the overview's search entry shows Zorvik's answer in
# the shell's results (read from the shell's own actors, a screenshot kept),
# and Return activates it, which starts `zorvik` on the conversion. The
# calls the shell makes to the provider are logged (provider-calls.log).
# Usage: search_gnome.sh <zorvik-search> <zorvik-convert> <source data folder> <artifacts folder>
# shellcheck source-path=SCRIPTDIR
# The test's own environment, session and data folders; the conversion typed
source "$(dirname "$0")/search_session.sh"
# shellcheck disable=SC2034 # desktop_gnome.sh reads it
desktop=gnome-wayland
# display_start, shot, gnome (gnome.py)
# shellcheck source=../trayicon-e2e/desktop_gnome.sh
source "$here/desktop_gnome.sh"

provider_id=io.github.zorvik.Zorvik.desktop

step "start GNOME Shell"
display_start || fail "the shell did not start"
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

step "Return opens the window on the conversion"
gnome key Return || fail "could not press Return"
until_ok 30 started_as_wanted || fail "zorvik was started with '$(started)'"
echo "zorvik started with: $(started | tr '\n' ' ')"

# What the shell asked of the provider while the query was typed.
for method in GetInitialResultSet GetSubsearchResultSet GetResultMetas ActivateResult; do
    echo "$method: $(grep -c "member=$method" "$artifacts/provider-calls.log") calls"
done
echo "PASS"
