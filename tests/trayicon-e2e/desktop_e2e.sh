#!/usr/bin/env bash
# The real program on a real desktop's tray, each in a D-Bus session and a
# display of its own, driven and checked from outside: GNOME Shell 43 with
# the AppIndicator extension on X11 (Xvfb) and on headless Wayland, Plasma
# 5.27 (kded5's watcher, plasmashell's tray) and Xfce's panel sharing the
# program's session bus. Twice in one run: first with the program started
# before the desktop's tray (as at a login), then after it. Each time: one
# icon of ours is shown and drawn (screenshots kept), minimize hides the
# window to it, the icon's menu Restore brings the window back, and Quit ends
# the program with code 0 without showing the window. The second time, the
# tray also goes while the window is hidden to it and comes back.
# Usage: desktop_e2e.sh <gnome-x11|gnome-wayland|plasma|xfce> <zorvik executable>
#        <folder for screenshots>
# Each desktop's part (desktop_<name>.sh) starts its display and its tray and
# tells the window's state, the icons shown and the windows mapped.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --session ]; then
    desktop=$1
    artifacts=$3
    mkdir -p "$artifacts"
    rm -f "$artifacts"/*.png "$artifacts"/*.log
    work=$(mktemp -d /tmp/zorvik-desktop.XXXXXX)
    # shellcheck source=e2e_lib.sh
    source "$here/e2e_lib.sh"
    own_environment "$work" bash "$0" --session "$desktop" "$2" "$artifacts" "$work"
    code=$?
    rm -rf "$work"
    exit $code
fi

# --- in the test's own environment ---
desktop=$2
program=$3
artifacts=$4
work=$5
[ -z "${ASAN_OPTIONS:-}" ] && unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
# In a sanitizer build: libxkbcommon strndup()s a keymap name that is not
# zero-terminated, which is legal but trips ASan's strict string checks.
[ -n "${ASAN_OPTIONS:-}" ] &&
    export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}

# step, until_ok, running, stopped, start_xvfb, xembed_docked, private_bus
# shellcheck source=e2e_lib.sh
source "$here/e2e_lib.sh"
sni() { /usr/bin/python3 "$here/sni.py" "$@"; }

# pids, background, fail; the session's bus, ended with the test
# shellcheck source=desktop_session.sh
source "$here/desktop_session.sh"

# Each desktop's part defines:
#   display_start   the display (and window manager) the program needs
#   tray_start      the desktop's tray: its watcher and host, ready
#   shot NAME       a screenshot of the whole screen, NAME.png
#   icon_drawn NAME the icon of ours is drawn on the screenshot NAME.png
#   icons_shown     how many tray icons the desktop shows, of any kind
#   window_state    "shown", "minimized" (to the taskbar) or "absent"
#   minimize        the desktop's own minimize of the main window
#   maps_begin, maps_since   how many times the main window was shown since
#   tray_stop, tray_restart  the desktop's tray going (as in a crash) and
#                   coming back, ready again
# and, where a real pointer can reach the icon from outside:
#   left_click_icon NAME  the left button on the icon, found on the screenshot NAME.png
# shellcheck source=desktop_gnome.sh disable=SC1091
case "$desktop" in
gnome-x11 | gnome-wayland) source "$here/desktop_gnome.sh" ;;
plasma) source "$here/desktop_plasma.sh" ;;
xfce) source "$here/desktop_xfce.sh" ;;
*) fail "unknown desktop $desktop" ;;
esac

window_is() { [ "$(window_state)" = "$1" ]; }
items_of_ours_are() { [ "$(sni count "$app")" = "$1" ]; }
# One icon of ours and nothing else: one item registered with the watcher,
# no XEmbed icon of ours taken in by a tray (or its proxy), and one icon shown.
one_icon() {
    local ours all docked shown
    ours=$(sni count "$app") all=$(sni count 0) docked=$(xembed_docked) shown=$(icons_shown)
    [ "$ours/$all/$docked/$shown" = 1/1/0/1 ] && return 0
    echo "items of ours $ours, items in all $all, XEmbed icons docked $docked, icons shown $shown"
    return 1
}

start_program() {
    background "program-$1.log" "$program"
    app=$!
    until_ok 30 window_is shown || fail "the main window never showed$(
        [ -n "${DISPLAY:-}" ] && ! xprop -root >/dev/null 2>&1 && echo " (the X display is gone)")"
}

# The round of checks, once the program and the tray both run.
check_round() {
    local order=$1 why
    step "$order: the icon is registered and drawn"
    until_ok 30 items_of_ours_are 1 ||
        fail "no icon of ours registered with the watcher ($(one_icon))"
    until_ok 30 icon_drawn "$order-1-icon" || fail "the icon is not drawn"
    why=$(one_icon) || fail "not exactly one icon of ours: $why"

    step "$order: minimize hides the window to the tray; the icon stays"
    minimize
    until_ok 15 window_is absent || fail "the window did not go to the tray (it is $(window_state))"
    shot "$order-2-minimized"
    why=$(one_icon) || fail "not exactly one icon of ours after the minimize: $why"

    step "$order: Restore from the icon's menu brings the window back"
    sni menu "$app" Restore || fail "no Restore in the icon's menu"
    until_ok 15 window_is shown || fail "Restore did not bring the window back"
    shot "$order-3-restored"
    why=$(one_icon) || fail "not exactly one icon of ours after Restore: $why"

    if declare -F left_click_icon >/dev/null; then
        step "$order: a left click on the icon brings the hidden window back"
        minimize
        until_ok 15 window_is absent || fail "the window did not go to the tray (it is $(window_state))"
        left_click_icon "$order-4-before-click" || fail "no icon to click"
        until_ok 15 window_is shown || fail "a left click did not bring the window back"
    fi

    [ "$order" = after ] && tray_goes_and_returns

    step "$order: Quit from the icon's menu ends the program with code 0, the window unseen"
    minimize
    until_ok 15 window_is absent || fail "the window did not go to the tray before Quit"
    maps_begin
    sni menu "$app" Quit || fail "no Quit in the icon's menu"
    until_ok 20 stopped "$app" || fail "the program did not end after Quit"
    wait "$app"
    local code=$?
    [ "$code" -eq 0 ] || fail "exit code $code"
    [ "$(maps_since)" = 0 ] || fail "the main window showed during Quit"
    until_ok 10 items_of_ours_are 0 || fail "an icon of ours is left behind"
}

# The tray going while the window is hidden to it, as in a crash or a
# restart, and coming back: the window is never unreachable, and the
# returning tray gets the icon again.
tray_goes_and_returns() {
    local why
    step "the tray goes while the window is hidden to it: the window comes back"
    minimize
    until_ok 15 window_is absent || fail "the window did not go to the tray (it is $(window_state))"
    tray_stop || fail "the tray did not stop"
    until_ok 30 window_is shown || fail "the window was left hidden with no tray (it is $(window_state))"
    shot transition-1-tray-gone

    step "the tray comes back: the icon comes back, and minimize hides to it again"
    tray_restart || fail "the tray did not come back"
    until_ok 30 items_of_ours_are 1 || fail "no icon of ours registered with the new tray"
    until_ok 30 icon_drawn transition-2-icon-again || fail "the icon is not drawn"
    why=$(one_icon) || fail "not exactly one icon of ours: $why"
    minimize
    until_ok 15 window_is absent || fail "the window did not go to the tray (it is $(window_state))"
    sni menu "$app" Restore || fail "no Restore in the icon's menu"
    until_ok 15 window_is shown || fail "Restore did not bring the window back"
}

step "$desktop: start the display"
display_start || fail "the display did not start"
# Services the bus starts from now on (kglobalaccel, xfconfd) need the display.
dbus-update-activation-environment DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_CURRENT_DESKTOP \
    KDE_FULL_SESSION KDE_SESSION_VERSION QT_QUICK_BACKEND LIBGL_ALWAYS_SOFTWARE 2>/dev/null

step "$desktop: the program starts before the tray"
start_program before
tray_start || fail "the tray did not start"
check_round before

step "$desktop: the program starts after the tray"
start_program after
check_round after

echo "PASS"
