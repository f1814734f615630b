# shellcheck shell=bash disable=SC2154 # here, desktop, work, artifacts, pids: desktop_e2e.sh
# Sourced by desktop_e2e.sh: Xfce's panel on the program's own session bus,
# where its tray owns the StatusNotifierItem watcher (so the program takes
# that way, as on a real Xfce session), beside openbox on Xvfb.
panel_colour='#203040'
panel_height=30

display_start() {
    start_xvfb "$work/display" -screen 0 1024x768x24 || return 1
    pids+=($!)
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    start_openbox "$work/wm-ready" "$artifacts/openbox.log"
}
tray_start() {
    xfce_panel_config
    background panel.log xfce4-panel
    panel_pid=$!
    until_ok 30 sni host
}
# The panel restarting: its tray, and with it the watcher, go and come back.
tray_stop() {
    kill "$panel_pid" && wait "$panel_pid" 2>/dev/null
    until_ok 20 eval '! sni host'
}
tray_restart() { tray_start; }
# An icon of the tray's size drawn on the panel: the bounding box of what
# differs from the panel's colour in its strip.
icon_drawn() { x_shot "$1" && panel_icon_box "$artifacts/$1.png" "$panel_colour" "$panel_height"; }
shot() { x_shot "$1"; }
# The panel's tray hands a left click on an item to it as Activate.
left_click_icon() {
    local box x y w h
    box=$(icon_drawn "$1") || return 1 # "icon at x,y, wxh"
    read -r x y w h < <(sed 's/icon at \([0-9]*\),\([0-9]*\), \([0-9]*\)x\([0-9]*\)/\1 \2 \3 \4/' <<<"$box")
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
icons_shown() { echo $(($(sni count 0) + $(xembed_docked))); }
window_state() { x_window_state; }
minimize() { x_minimize; }
maps_begin() { x_maps_begin "$artifacts/quit-events.log"; }
maps_since() { x_maps_since "$artifacts/quit-events.log"; }
