# shellcheck shell=bash disable=SC2154 # here, desktop, work, artifacts, pids: desktop_e2e.sh
# Sourced by desktop_e2e.sh: Plasma 5.27 on Xvfb beside openbox: kded5 owns
# the StatusNotifierItem watcher, plasmashell's tray is the host, and
# xembedsniproxy turns XEmbed icons into items (as a Plasma session starts
# them), so an XEmbed icon of ours would show there too.
display_start() {
    start_xvfb "$work/display" -screen 0 1024x768x24 || return 1
    pids+=($!)
    export QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true
    export KDE_SESSION_VERSION=5 QT_QUICK_BACKEND=software LIBGL_ALWAYS_SOFTWARE=1
    unset WAYLAND_DISPLAY
    start_openbox "$work/wm-ready" "$artifacts/openbox.log"
}
name_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q true
}
# One panel at the top holding the tray alone: nothing else there draws our
# logo (a task manager would, for the main window).
tray_panel_only() {
    dbus-send --session --print-reply --dest=org.kde.plasmashell /PlasmaShell \
        org.kde.PlasmaShell.evaluateScript string:'
            panels().forEach(function (p) { p.remove(); });
            var p = new Panel("org.kde.panel");
            p.location = "top";
            p.height = 30;
            p.addWidget("org.kde.plasma.systemtray");'
}
start_plasmashell() {
    background plasmashell.log plasmashell --no-respawn
    plasmashell_pid=$!
    until_ok 60 tray_panel_only || return 1
    until_ok 30 sni host
}
tray_start() {
    background kded.log kded5
    until_ok 30 name_owned org.kde.StatusNotifierWatcher || return 1
    background xembedsniproxy.log xembedsniproxy
    start_plasmashell
}
# plasmashell gone (a crash, a restart), kded5's watcher and xembedsniproxy
# staying: the proxy is then the only XEmbed tray, and shows nothing. (The
# watcher still says a host is registered: kded5 registers itself as one.)
tray_stop() {
    kill "$plasmashell_pid" && wait "$plasmashell_pid" 2>/dev/null
    until_ok 20 eval '! name_owned org.kde.plasmashell'
}
tray_restart() { start_plasmashell; }
shot() { x_shot "$1"; }
# Our logo's red and blue arrows, drawn in the panel's strip at the top.
icon_drawn() {
    local red blue strip=$artifacts/$1-panel.png
    x_shot "$1" && convert "$artifacts/$1.png" -crop x30+0+0 +repage "$strip" || return 1
    red=$(convert "$strip" -fx 'r > 0.6 && g < 0.35 && b < 0.35' -format '%[fx:int(mean*w*h)]' info:)
    blue=$(convert "$strip" -fx 'b > 0.6 && r < 0.35 && g < 0.35' -format '%[fx:int(mean*w*h)]' info:)
    rm -f "$strip"
    ((red >= 6 && blue >= 6)) && echo "logo in the panel: $red red, $blue blue pixels"
}
icons_shown() { echo $(($(sni count 0) + $(xembed_docked))); }
window_state() { x_window_state; }
minimize() { x_minimize; }
maps_begin() { x_maps_begin "$artifacts/quit-events.log"; }
maps_since() { x_maps_since "$artifacts/quit-events.log"; }
