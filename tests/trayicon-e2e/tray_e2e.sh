#!/usr/bin/env bash
# The real program in a private Xvfb with a window manager (openbox, so that
# windows can be minimized) and a real XEmbed tray host, driven with xdotool
# and checked from outside with xwininfo, xprop, xev and screenshots: the icon
# sits inside the host, viewable, on the panel's own colour; the minimize /
# popup / restore / quit round through the tray icon; the tray host going away
# and coming back (with trayer, another panel, tint2, taking its place);
# minimizing with no tray host; and Quit never maps the main window again.
# Usage: tray_e2e.sh <host> <zorvik executable> <folder for screenshots> <x_ping executable>
# where host is trayer, tint2, tint2-autohide (a panel that hides itself by
# unmapping its windows until the pointer reaches the screen's top edge),
# lxpanel or xfce4-panel.
set -uo pipefail
# step, until_ok, running, stopped
source "$(dirname "$0")/e2e_lib.sh"

host=$1
# The host's program (and WM_CLASS): tint2-autohide is tint2.
host_program=${host%-autohide}
program=$2
artifacts=$3
x_ping=$4
mkdir -p "$artifacts"
main_title='^Conversion$'
icon_title='^Press Mouse Right Button$' # the icon's window carries its tip
# Every host is set to this panel colour; the icon's corners must show it.
panel_rgb=(32 48 64) # #203040

pids=()
work=$(mktemp -d)
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    shot "failure"
    exit 1
}
shot() { import -window root "$artifacts/$1.png" 2>/dev/null || true; }

visible() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
hidden() { ! visible "$1"; }
# Is the window the active one? The program's restore ends by activating the
# window, and Qt sends that request only once it has seen the window mapped:
# a minimize sent before it would be undone by it (an activation restores an
# iconic window), so a restore counts as done only here.
active() { xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$1")"; }
# Is the window on the window manager's list (has a taskbar entry)?
managed() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")"; }
unmanaged() { ! managed "$1"; }

# Each host's configuration: one panel at the top holding the tray, in the
# panel colour, with nothing of the user's.
configure_host() {
    export XDG_CONFIG_HOME=$work/config HOME=$work
    case "$host" in
    trayer) ;;
    tint2 | tint2-autohide)
        cat >"$work/tint2rc" <<'RC'
rounded = 0
border_width = 0
background_color = #203040 100
border_color = #203040 100
panel_items = S
panel_size = 100% 30
panel_position = top center horizontal
panel_background_id = 1
systray_padding = 2 2 4
systray_background_id = 0
systray_icon_size = 22
systray_icon_asb = 100 0 0
RC
        [ "$host" = tint2-autohide ] && cat >>"$work/tint2rc" <<'RC'
autohide = 1
autohide_show_timeout = 0
autohide_hide_timeout = 0.3
autohide_height = 2
strut_policy = minimum
RC
        ;;
    lxpanel)
        mkdir -p "$XDG_CONFIG_HOME/lxpanel/zorvik/panels"
        cat >"$XDG_CONFIG_HOME/lxpanel/zorvik/panels/panel" <<'RC'
Global {
  edge=top
  align=right
  widthtype=request
  height=30
  transparent=1
  tintcolor=#203040
  alpha=255
  setdocktype=1
  iconsize=22
}
Plugin {
  type=tray
}
RC
        ;;
    xfce4-panel)
        xfce_panel_config
        # The panel keeps its settings in xfconfd, reached over a session
        # bus of its own (the program under test does not use it).
        local bus
        bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
            fail "no D-Bus session for xfce4-panel"
        panel_bus=$(head -1 <<<"$bus")
        bus_pid=$(tail -1 <<<"$bus")
        ;;
    *) fail "unknown host $host" ;;
    esac
}

start_tray() {
    case "$host" in
    trayer)
        trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
            --transparent true --alpha 0 --tint 0x203040 >"$artifacts/host.log" 2>&1 &
        ;;
    tint2 | tint2-autohide) tint2 -c "$work/tint2rc" >"$artifacts/host.log" 2>&1 & ;;
    lxpanel) lxpanel --profile zorvik >"$artifacts/host.log" 2>&1 & ;;
    xfce4-panel)
        DBUS_SESSION_BUS_ADDRESS=$panel_bus xfce4-panel >"$artifacts/host.log" 2>&1 &
        ;;
    esac
    tray_pid=$!
    pids+=("$tray_pid")
}

# icon_window, geometry_of, host_window_of, icon_shown, check_corners
source "$(dirname "$0")/tray_icon_lib.sh"
# Starts a tray host, waits for the icon to show in it, checks it and keeps a
# screenshot.
# An autohiding panel shows itself while the pointer is at the screen's top
# edge; the others are always there.
reveal_panel() { [ "$host" = tint2-autohide ] && xdotool mousemove 400 0; }
start_tray_and_dock() {
    start_tray
    reveal_panel
    until_ok 20 icon_shown || fail "icon not shown inside $host"
    sleep 0.5
    # A host that has just started may lay its tray out again: the shot is
    # of the icon as it shows once more.
    until_ok 20 icon_shown || fail "icon not shown inside $host"
    shot "$1"
    check_corners "$artifacts/$1.png"
}
stop_tray() {
    kill "$tray_pid"
    wait "$tray_pid" 2>/dev/null
}
# Visible windows of the program (its icon, its menu, its main window).
shown_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null; }
# The program's viewable popup window that was not among the windows in $1,
# other than a tooltip: the icon's tooltip shows while the pointer rests on
# it, and counting it as the menu sent the menu's input to nowhere. Printed,
# or nothing.
new_popup() {
    local w
    for w in $(shown_windows); do
        grep -qx "$w" <<<"$1" && continue
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && continue
        echo "$w" && return 0
    done
    return 1
}
# Presses the right button on the icon until its menu shows (a slow machine
# may miss the first press while the icon settles into a new host), then
# clicks an entry: "first" is Restore, "last" is Quit. A click rather than
# keys: the keys would reach the menu only once it holds the keyboard, which
# it takes some time after it maps, and nothing outside tells when; a click
# goes to the window under the pointer, which is the mapped menu.
menu_pick() {
    local icon x y before try popup
    before=$(shown_windows)
    reveal_panel
    for try in 1 2 3; do
        icon=$(xdotool search --onlyvisible --name "$icon_title" | head -1)
        eval "$(xdotool getwindowgeometry --shell "$icon")"
        x=$((X + WIDTH / 2))
        y=$((Y + HEIGHT / 2))
        xdotool mousemove "$x" "$y" click 3
        until_ok 5 new_popup "$before" >/dev/null && break
    done
    popup=$(new_popup "$before") || fail "the icon's menu did not open"
    [ -n "$2" ] && shot "$2"
    eval "$(xdotool getwindowgeometry --shell "$popup")"
    x=$((X + WIDTH / 2))
    # Two entries and a separator: a quarter of the height in from an edge is
    # inside the entry at that edge.
    if [ "$1" = first ]; then y=$((Y + HEIGHT / 4)); else y=$((Y + HEIGHT - HEIGHT / 4)); fi
    xdotool mousemove "$x" "$y" click 1
}

# left_click_icon [count]: the left button on the icon, once or (count 2) as
# a double click.
left_click_icon() {
    local icon
    reveal_panel
    icon=$(xdotool search --onlyvisible --name "$icon_title" | head -1)
    [ -n "$icon" ] || fail "no icon to click"
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --repeat "${1:-1}" --delay 80 1
}
# maps_and_unmaps <log>: "maps/unmaps" of the main window in an xev log.
maps_and_unmaps() { echo "$(grep -c MapNotify "$1")/$(grep -c UnmapNotify "$1")"; }

# No session bus for the program, nor any bus of the caller's: it starts
# without one, as documented, and nothing it runs may autolaunch one. (The
# Xfce panel gets a bus of its own below.)
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_xvfb "$work/display" -screen 0 800x600x24 || fail "Xvfb did not start"
pids+=($!)
configure_host
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
start_openbox "$work/wm-ready" "$artifacts/openbox.log" || fail "openbox did not start"
wm_pid=$openbox_pid

# In a sanitizer build: libxkbcommon-x11 strndup()s a keymap name that is not
# zero-terminated, which is legal but trips ASan's strict string checks.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}

step "start with no tray host"
"$program" >"$artifacts/program.log" 2>&1 &
app=$!
pids+=("$app")
until_ok 20 visible "$main_title" || fail "main window never showed"
win=$(xdotool search --onlyvisible --name "$main_title" | head -1)
until_ok 20 managed "$win" ||
    fail "main window not managed by the window manager$(running "$wm_pid" || echo ' (openbox ended)')"
until_ok 20 active "$win" || fail "the main window was not activated"

step "no tray host: minimizing leaves the window on the taskbar"
xdotool windowminimize "$win"
until_ok 20 hidden "$main_title" || fail "window did not minimize"
# Anchored: once the program answers a ping sent after the minimize, it has
# handled the minimize, and a hide to the tray would have been asked already.
"$x_ping" "$win" || fail "the program did not answer a ping"
managed "$win" || fail "window lost its taskbar entry with no tray to come back from"
xprop -id "$win" WM_STATE | grep -q Iconic || fail "window is not iconic"
xdotool windowactivate "$win"
until_ok 20 visible "$main_title" || fail "window did not come back from the taskbar"
until_ok 20 active "$win" || fail "the window was not activated"

step "$host appears: the icon docks, shown inside it on the panel's colour"
start_tray_and_dock "1-docked"

step "minimize hides the window and its taskbar entry; the icon stays"
xdotool windowminimize "$win"
until_ok 20 hidden "$main_title" || fail "window still visible"
until_ok 20 unmanaged "$win" || fail "taskbar entry still there"
icon_shown || fail "icon not shown after the minimize"

step "right press on the icon: popup; Restore brings the window back"
menu_pick first "2-popup"
until_ok 20 visible "$main_title" || fail "Restore did not bring the window back"
managed "$win" || fail "restored window has no taskbar entry"
until_ok 20 active "$win" || fail "the restored window was not activated"

step "left click on the icon: the hidden window comes back, as Restore brings it"
xdotool windowminimize "$win"
until_ok 20 unmanaged "$win" || fail "window not hidden to the icon"
left_click_icon
until_ok 20 visible "$main_title" || fail "a left click did not bring the window back"
managed "$win" || fail "the window came back with no taskbar entry"
until_ok 20 active "$win" || fail "the window a left click brought back was not activated"

step "left click on the icon: the window behind another comes to the front"
# Below the panel's strip at the top, which an autohiding panel needs in
# reach of the pointer to show itself.
xmessage -name zorvik-cover -geometry 760x520+20+60 "a window over the program" &
cover=$!
pids+=("$cover")
cover_window() { xdotool search --onlyvisible --classname '^zorvik-cover$' 2>/dev/null | head -1; }
until_ok 20 eval '[ -n "$(cover_window)" ]' || fail "the covering window did not show"
cover_win=$(cover_window)
xdotool windowactivate "$cover_win"
until_ok 20 active "$cover_win" || fail "the covering window did not take the front"
left_click_icon
until_ok 20 active "$win" || fail "a left click did not raise the window"
shot "2c-raised-by-click"
kill "$cover" && wait "$cover" 2>/dev/null

step "double click on the icon: the window comes back once; the left button opens no menu"
xdotool windowminimize "$win"
until_ok 20 unmanaged "$win" || fail "window not hidden to the icon"
x_maps_begin "$work/double-click-events.log" || fail "the window's events are not watched"
before=$(shown_windows)
left_click_icon 2
until_ok 20 visible "$main_title" || fail "a double click did not bring the window back"
until_ok 20 active "$win" || fail "the window a double click brought back was not activated"
# Anchored: the program has handled both clicks once it answers a ping sent
# after them; its map is in the log once the window shows.
"$x_ping" "$win" || fail "the program did not answer a ping"
until_ok 10 grep -q MapNotify "$work/double-click-events.log"
[ "$(maps_and_unmaps "$work/double-click-events.log")" = 1/0 ] ||
    fail "the double click showed the window other than once: maps/unmaps $(maps_and_unmaps "$work/double-click-events.log")"
popup=$(new_popup "$before") && fail "the left button opened a menu ($popup)"

if [ "$host" = tint2-autohide ]; then
    step "the panel hides itself: minimize still hides to the icon, which comes back with the panel"
    xdotool mousemove 400 300
    until_ok 20 eval '! icon_shown' || fail "the panel did not hide"
    xdotool windowminimize "$win"
    until_ok 20 unmanaged "$win" || fail "window not hidden to the hidden panel's icon"
    # Anchored: the program has handled every event up to a ping sent now.
    "$x_ping" "$win" || fail "the program did not answer a ping"
    unmanaged "$win" || fail "the window came back while the panel was hidden"
    shot "2b-panel-hidden"
    reveal_panel
    until_ok 20 icon_shown || fail "the icon did not come back with the panel"
    menu_pick first ""
    until_ok 20 visible "$main_title" || fail "Restore did not bring the window back"
fi

step "the tray host goes while minimized to it: the window comes back"
xdotool windowminimize "$win"
until_ok 20 unmanaged "$win" || fail "window not hidden"
stop_tray
until_ok 20 eval '! icon_shown' || fail "icon still shown with no host"
until_ok 20 visible "$main_title" || fail "window left with no way back"
managed "$win" || fail "window came back with no taskbar entry"
until_ok 20 active "$win" || fail "the window that came back was not activated"

step "the tray host restarts: the icon docks again"
start_tray_and_dock "3-redocked"

if [ "$host" = trayer ]; then
    step "another panel (tint2) takes the place of trayer while the window is hidden"
    xdotool windowminimize "$win"
    until_ok 20 unmanaged "$win" || fail "window not hidden"
    stop_tray
    until_ok 20 visible "$main_title" || fail "window left with no way back"
    host=tint2 host_program=tint2
    configure_host
    start_tray_and_dock "3b-replaced"
    xdotool windowminimize "$win"
    until_ok 20 unmanaged "$win" || fail "window not hidden to the new panel's icon"
    menu_pick first ""
    until_ok 20 visible "$main_title" || fail "Restore did not bring the window back"
fi

step "Quit from the popup ends the program with code 0, never showing the window"
xdotool windowminimize "$win"
until_ok 20 unmanaged "$win" || fail "window not hidden before Quit"
# The main window's own structure events, from now until the program ends
# (x_maps_begin waits until the watcher sees a mark of the test's own).
x_maps_begin "$artifacts/quit-events.log"
menu_pick last ""
until_ok 30 stopped "$app" || fail "program did not end after Quit"
wait "$app"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
running "$tray_pid" || fail "tray host died"
# x_maps_since counts once the window's destruction has been seen.
[ "$(x_maps_since "$artifacts/quit-events.log")" = 0 ] || fail "the main window was mapped during Quit"
icon_window | grep -q . && fail "icon left behind"
shot "4-after-quit"
echo "PASS"
