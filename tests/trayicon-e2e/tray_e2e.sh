#!/usr/bin/env bash
# The real program in a private Xvfb with a window manager (openbox, so that
# windows can be minimized) and a real XEmbed tray host (trayer), driven with
# xdotool: the minimize / popup / restore / quit round through the tray icon,
# the tray host going away and coming back, and minimizing with no tray host.
# Usage: tray_e2e.sh <zorvik executable> <folder for screenshots>
set -uo pipefail

program=$1
artifacts=$2
mkdir -p "$artifacts"
main_title='^Conversion$'
icon_title='^Press Mouse Right Button$' # the icon's window carries its tip

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    [ -n "${fdfile:-}" ] && rm -f "$fdfile"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    shot "failure"
    exit 1
}
step() { echo "== $*"; }

# until <seconds> <command...>: polls the command until it succeeds.
until_ok() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}
shot() { import -window root "$artifacts/$1.png" 2>/dev/null || true; }

visible() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
hidden() { ! visible "$1"; }
# Is the window on the window manager's list (has a taskbar entry)?
managed() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")"; }
unmanaged() { ! managed "$1"; }
running() { kill -0 "$1" 2>/dev/null; }
stopped() { ! running "$1"; }

start_tray() {
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
        >/dev/null 2>&1 &
    tray_pid=$!
    pids+=("$tray_pid")
}
# Starts a tray host, waits for the icon to dock in it, keeps a screenshot.
start_tray_and_dock() {
    start_tray
    until_ok 10 visible "$icon_title" || fail "icon did not dock"
    sleep 0.5
    shot "$1"
}
stop_tray() {
    kill "$tray_pid"
    wait "$tray_pid" 2>/dev/null
}
# Visible windows of the program (its icon, its menu, its main window).
shown_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
more_windows_than() { [ "$(shown_windows)" -gt "$1" ]; }
# Presses the right button on the icon until its menu shows (a slow machine
# may miss the first press while the icon settles into a new host), then
# picks an entry with the keyboard: Down Return is the first entry (Restore),
# Up Return the last (Quit).
menu_pick() {
    local icon x y before try
    before=$(shown_windows)
    for try in 1 2 3; do
        icon=$(xdotool search --onlyvisible --name "$icon_title" | head -1)
        eval "$(xdotool getwindowgeometry --shell "$icon")"
        x=$((X + WIDTH / 2))
        y=$((Y + HEIGHT / 2))
        xdotool mousemove "$x" "$y" click 3
        until_ok 3 more_windows_than "$before" && break
    done
    more_windows_than "$before" || fail "the icon's menu did not open"
    sleep 0.3
    [ -n "$2" ] && shot "$2"
    xdotool key "$1" Return
}

# A display of our own: Xvfb picks a free number and writes it to a file.
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
pids+=($!)
until_ok 10 test -s "$fdfile" || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$fdfile")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
until_ok 10 xprop -root || fail "no X display"
# openbox runs its startup command once it manages windows; waiting for that,
# rather than for its root property, keeps the program's first window from
# mapping before the window manager is ready for it on a slow machine.
wm_ready=$(mktemp -u)
openbox --startup "touch $wm_ready" >"$artifacts/openbox.log" 2>&1 &
wm_pid=$!
pids+=("$wm_pid")
until_ok 20 test -e "$wm_ready" || fail "openbox did not start"
rm -f "$wm_ready"

# In a sanitizer build: libxkbcommon-x11 strndup()s a keymap name that is not
# zero-terminated, which is legal but trips ASan's strict string checks.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}

step "start with no tray host"
"$program" >"$artifacts/program.log" 2>&1 &
app=$!
pids+=("$app")
until_ok 20 visible "$main_title" || fail "main window never showed"
win=$(xdotool search --onlyvisible --name "$main_title" | head -1)
until_ok 10 managed "$win" ||
    fail "main window not managed by the window manager$(running "$wm_pid" || echo ' (openbox ended)')"
sleep 0.5

step "no tray host: minimizing leaves the window on the taskbar"
xdotool windowminimize "$win"
until_ok 5 hidden "$main_title" || fail "window did not minimize"
sleep 0.5
managed "$win" || fail "window lost its taskbar entry with no tray to come back from"
xprop -id "$win" WM_STATE | grep -q Iconic || fail "window is not iconic"
xdotool windowactivate "$win"
until_ok 5 visible "$main_title" || fail "window did not come back from the taskbar"

step "a tray host appears: the icon docks"
start_tray_and_dock "1-docked"

step "minimize hides the window and its taskbar entry"
xdotool windowminimize "$win"
until_ok 5 hidden "$main_title" || fail "window still visible"
until_ok 5 unmanaged "$win" || fail "taskbar entry still there"

step "right press on the icon: popup; Restore brings the window back"
menu_pick Down "2-popup"
until_ok 5 visible "$main_title" || fail "Restore did not bring the window back"
managed "$win" || fail "restored window has no taskbar entry"

step "the tray host goes while minimized to it: the window comes back"
xdotool windowminimize "$win"
until_ok 5 unmanaged "$win" || fail "window not hidden"
stop_tray
until_ok 5 hidden "$icon_title" || fail "icon still shown with no host"
until_ok 5 visible "$main_title" || fail "window left with no way back"
managed "$win" || fail "window came back with no taskbar entry"

step "the tray host restarts: the icon docks again"
start_tray_and_dock "3-redocked"

step "Quit from the popup ends the program with code 0 and the icon leaves"
xdotool windowminimize "$win"
until_ok 5 unmanaged "$win" || fail "window not hidden before Quit"
menu_pick Up ""
until_ok 10 stopped "$app" || fail "program did not end after Quit"
wait "$app"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
running "$tray_pid" || fail "tray host died"
hidden "$icon_title" || fail "icon left behind"
shot "4-after-quit"
echo "PASS"
