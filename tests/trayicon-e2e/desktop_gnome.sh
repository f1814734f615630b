# shellcheck shell=bash disable=SC2154 # here, desktop, work, artifacts, pids: desktop_e2e.sh
# Sourced by desktop_e2e.sh: GNOME Shell 43 with the AppIndicator extension,
# on X11 (gnome-shell --x11 on Xvfb) or on headless Wayland, as root. The
# shell is read and driven through its Eval, in unsafe mode given by a tiny
# extension of the test's own.
gnome() { /usr/bin/python3 "$here/gnome.py" "$@"; }
appindicator=ubuntu-appindicators@ubuntu.com
unsafe=zorvik-unsafe-mode@zorvik.test

# The shell asks logind for the seat when /run/systemd/seats exists: an empty
# system bus of our own makes it go on without one.
gnome_prepare() {
    local bus
    bus=$(private_bus) || return 1
    export DBUS_SYSTEM_BUS_ADDRESS
    DBUS_SYSTEM_BUS_ADDRESS=$(head -1 <<<"$bus")
    # shellcheck disable=SC2034 # ended by desktop_e2e.sh's cleanup
    system_bus_pid=$(tail -1 <<<"$bus")
    local ext=$XDG_DATA_HOME/gnome-shell/extensions/$unsafe
    mkdir -p "$ext"
    cat >"$ext/metadata.json" <<JSON
{ "uuid": "$unsafe", "name": "Unsafe mode for tests", "description": "Opens Eval.",
  "shell-version": ["43"] }
JSON
    cat >"$ext/extension.js" <<'JS'
function init() {}
function enable() { global.context.unsafe_mode = true; }
function disable() {}
JS
    gsettings set org.gnome.shell disable-user-extensions false &&
        gsettings set org.gnome.shell welcome-dialog-last-shown-version '99.0' &&
        gsettings set org.gnome.desktop.notifications show-banners false &&
        gsettings set org.gnome.shell enabled-extensions "['$unsafe']"
}
shell_answers() { gnome eval true; }
# The shell opens its overview once it has started up, where a click picks a
# window rather than reaching it: close it after that.
overview_closed() {
    gnome eval '(() => { const main = imports.ui.main, o = main.overview;
        if (main.layoutManager._startingUp) return false;
        o.hide();
        return !o.visible && !o.animationInProgress; })()'
}
enable_appindicator() {
    gsettings set org.gnome.shell enabled-extensions "['$unsafe', '$appindicator']"
}
# The AppIndicator extension switched off and on again (as the user does in
# Extensions): its watcher and host go, and come back.
tray_stop() {
    gsettings set org.gnome.shell enabled-extensions "['$unsafe']" || return 1
    until_ok 20 eval '! sni host'
}
tray_restart() {
    enable_appindicator || return 1
    until_ok 30 sni host
}

if [ "$desktop" = gnome-x11 ]; then
    # The program shows on the bare X display; the shell, window manager and
    # tray at once, comes after it.
    display_start() {
        gnome_prepare || return 1
        start_xvfb "$work/display" -screen 0 1280x800x24 +extension GLX || return 1
        pids+=($!)
        export QT_QPA_PLATFORM=xcb
        unset WAYLAND_DISPLAY
    }
    tray_start() {
        enable_appindicator || return 1
        background shell.log gnome-shell --x11
        until_ok 60 shell_answers || return 1
        until_ok 30 overview_closed || return 1
        until_ok 30 sni host
    }
    # Read from X: before the shell runs, there is nothing to ask.
    window_state() { x_window_state; }
    minimize() { x_minimize; }
    maps_begin() { x_maps_begin "$artifacts/quit-events.log"; }
    maps_since() { x_maps_since "$artifacts/quit-events.log"; }
else
    # The shell is the display here: the program can only come before the
    # tray, the AppIndicator extension, which is switched on after it.
    display_start() {
        gnome_prepare || return 1
        background shell.log gnome-shell --headless --wayland --virtual-monitor 1280x800
        until_ok 60 shell_answers || return 1
        until_ok 30 overview_closed || return 1
        export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-0
        unset DISPLAY
        # The shell may bring up Xwayland; the program must not use it.
        until_ok 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
    }
    tray_start() {
        enable_appindicator || return 1
        until_ok 30 sni host
    }
    # The shell cannot minimize a Wayland window behind its back in a way
    # the window learns of: the user's way is the minimize button of the
    # window's own title bar (Qt's, 30 pixels high: close, maximize,
    # minimize from the right), clicked with the shell's own pointer.
    # A click the window has not taken (it stays shown, neither hidden nor
    # minimized) is clicked again, as a user would: now and then the first
    # one after the pointer comes over the window does nothing.
    minimize() {
        for _ in 1 2 3; do
            gnome click Conversion -64 15
            until_ok 3 eval '! window_is shown' && return 0
            echo "the title bar's minimize took no effect; clicking again"
        done
    }
    window_state() { gnome window Conversion; }
    maps_begin() { maps_before=$(gnome created); }
    maps_since() { echo $(($(gnome created) - maps_before)); }
fi

shot() {
    gnome shot "$artifacts/$1.png" >/dev/null 2>&1 ||
        { [ -n "${DISPLAY:-}" ] && import -window root "$artifacts/$1.png" 2>/dev/null; } || true
}
icons_shown() { gnome icons | wc -l; }
# The one icon the extension shows is ours (nothing else in the session has
# one); it is drawn when its box on the screenshot is not of one colour.
icon_drawn() {
    local kind x y w h spread
    shot "$1"
    read -r kind x y w h < <(gnome icons) || return 1
    ((w >= 8 && h >= 8)) || return 1
    spread=$(convert "$artifacts/$1.png" -crop "${w}x${h}+${x}+${y}" -format '%[fx:standard_deviation>0.05]' info:)
    [ "$spread" = 1 ] && echo "$kind icon at $x,$y, ${w}x${h}"
}
