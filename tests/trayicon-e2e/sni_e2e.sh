#!/usr/bin/env bash
# The real program in a headless Wayland session (sway) beside a real
# StatusNotifierItem host (waybar's tray), checked from outside: the icon is
# registered with the watcher and drawn in the bar; the minimize button of
# the window's title bar, clicked through a virtual pointer, hides the window
# to the tray only while the icon is there; a left click on the icon in the
# bar brings it back; the icon's D-Bus menu restores the window and quits the
# program; a host that goes while the window is hidden
# brings the window back, and one that comes back brings the icon; Quit ends
# the program with code 0 without showing the main window again. sway refuses
# to run as root: run as root, the test runs the session as an unprivileged
# user (zorvik-test, made when missing).
# Usage: sni_e2e.sh <zorvik executable> <wl_click executable> <folder for screenshots>
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != --session ]; then
    program=$1
    clicker=$2
    artifacts=$3
    mkdir -p "$artifacts"
    rm -f "$artifacts"/*.png
    # Everything the session needs goes into a folder the user can read: the
    # build tree may sit where it cannot.
    work=$(mktemp -d /tmp/zorvik-sni.XXXXXX)
    cp "$program" "$work/zorvik"
    cp "$clicker" "$work/wl_click"
    cp "$here/sni_e2e.sh" "$here/sni.py" "$here/e2e_lib.sh" "$work/"
    mkdir -p "$work/artifacts"
    lsan=${LSAN_OPTIONS:-}
    if [[ $lsan =~ suppressions=([^:]*) ]] && [ -f "${BASH_REMATCH[1]}" ]; then
        cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
        lsan=${lsan//${BASH_REMATCH[1]}/$work/lsan.supp}
    fi
    as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        user=zorvik-test
        id -u "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user" ||
            { echo "FAIL: cannot make the user $user" >&2; exit 1; }
        as_user=(runuser -u "$user" --)
    fi
    chmod 755 "$work"
    [ ${#as_user[@]} -gt 0 ] && chown -R "$user" "$work"
    "${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work" LANG=C.UTF-8 \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="$lsan" \
        ZORVIK_TEST_RUN="${ZORVIK_TEST_RUN:-}" \
        bash "$work/sni_e2e.sh" --session "$work"
    code=$?
    cp -r "$work/artifacts/." "$artifacts/" 2>/dev/null
    rm -rf "$work"
    exit $code
fi

# --- as the unprivileged user, in a D-Bus session of our own ---
work=$2
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- bash "$0" --session "$work"
fi
program=$work/zorvik
artifacts=$work/artifacts
sni() { /usr/bin/python3 "$work/sni.py" "$@"; }
[ -z "${ASAN_OPTIONS:-}" ] && unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT
# shellcheck source=e2e_lib.sh
source "$work/e2e_lib.sh"
shot() { grim "$artifacts/$1.png" 2>/dev/null || true; }
fail() {
    echo "FAIL: $*" >&2
    shot failure
    swaymsg -t get_tree >"$artifacts/tree.json" 2>/dev/null
    exit 1
}

export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK

# The bar: the tray alone on a plain colour, so that whatever is drawn on it
# is the icon.
bar_colour='#204060'
bar_height=30
# sway has no minimize of its own: it lets the window draw its own title bar
# (client-side decorations), which has a minimize button.
cat >"$work/sway.conf" <<CONF
output * resolution 1024x768
default_border normal
for_window [title="^Conversion$"] border csd
CONF
cat >"$work/waybar.json" <<CONF
{ "layer": "top", "position": "top", "height": $bar_height,
  "modules-right": ["tray"], "tray": { "icon-size": 20, "spacing": 4 } }
CONF
cat >"$work/waybar.css" <<CONF
* { border: none; border-radius: 0; min-height: 0; margin: 0; padding: 0; }
window#waybar { background: $bar_colour; }
CONF

step "start sway"
sway -c "$work/sway.conf" >"$artifacts/sway.log" 2>&1 &
pids+=($!)
wayland_socket() { ls "$XDG_RUNTIME_DIR"/wayland-[0-9] 2>/dev/null | head -1; }
ipc_socket() { ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -1; }
has() { [ -n "$("$1")" ]; }
until_ok 30 has wayland_socket || fail "sway did not start"
export WAYLAND_DISPLAY
WAYLAND_DISPLAY=$(basename "$(wayland_socket)")
until_ok 30 has ipc_socket || fail "no sway IPC"
export SWAYSOCK
SWAYSOCK=$(ipc_socket)
until_ok 30 swaymsg -t get_outputs || fail "sway does not answer"

window_is() { [ "$(swaymsg -t get_tree | sni window Conversion)" = "$1" ]; }
# click <title> <dx> <dy>: a click at a point of a window, from its top left
# (from its top right for a negative dx).
click() {
    local point
    point=$(swaymsg -t get_tree | sni point "$@") || fail "no window \"$1\" to click"
    # shellcheck disable=SC2086
    "$work/wl_click" $point 1024 768 || fail "could not click"
}
# The minimize button of the window's own title bar (Qt's, 30 pixels high:
# close, maximize, minimize from the right).
minimize() { click Conversion -64 15; }
start_bar() {
    waybar -c "$work/waybar.json" -s "$work/waybar.css" >>"$artifacts/waybar.log" 2>&1 &
    bar_pid=$!
    pids+=("$bar_pid")
    until_ok 20 sni host || fail "waybar's tray did not register as a host"
}
stop_bar() {
    kill "$bar_pid"
    wait "$bar_pid" 2>/dev/null
}
# The icon as drawn: the bounding box of what differs from the bar's colour in
# the bar, as "width height x y".
icon_box() {
    convert "$artifacts/$1.png" -crop "1024x${bar_height}+0+0" +repage -fuzz 8% \
        -bordercolor "$bar_colour" -border 1 -trim -format '%w %h %X %Y\n' info: 2>/dev/null | tr -d '+'
}
# Waits for the item, shoots the screen, and checks the icon in the bar.
icon_in_bar() {
    until_ok 20 sni item "$app" || fail "the icon is not registered with the watcher"
    local w h x y end=$((SECONDS + 10))
    while ((SECONDS < end)); do
        sleep 0.5
        shot "$1"
        read -r w h x y < <(icon_box "$1") || continue
        # An icon of the tray's size, at the bar's right end where the tray is.
        if ((w >= 8 && w <= 32 && h >= 8 && h <= bar_height && x > 512)); then
            echo "icon at ${x},${y}, ${w}x${h}"
            return 0
        fi
    done
    fail "no icon drawn in the bar (found: ${w:-?}x${h:-?} at ${x:-?},${y:-?})"
}

# Every window event of the session, to tell whether the main window came back.
swaymsg -t subscribe -m '["window", "workspace"]' >"$artifacts/window-events.log" 2>&1 &
pids+=($!)

program_env=()
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}
    # Qt's Wayland platform opens Mesa's EGL, which loads its software driver
    # and unloads it again as the program ends, before LeakSanitizer looks:
    # what the driver's globals still held then reads as a leak of an unknown
    # module. Preloaded, the driver stays, and so do its globals (the
    # sanitizer is told that a library may come before its own).
    # This machine's own driver: a multiarch install may hold others.
    driver=/usr/lib/$(uname -m)-linux-gnu/dri/swrast_dri.so
    [ -f "$driver" ] &&
        program_env+=(LD_PRELOAD="$driver" ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0")
fi

step "start the program with no tray host running"
env "${program_env[@]}" QT_QPA_PLATFORM=wayland "$program" >"$artifacts/program.log" 2>&1 &
app=$!
pids+=("$app")
until_ok 20 window_is shown || fail "main window never showed"

step "no host: minimizing leaves the window where the user can reach it"
minimize

step "the About box shows centred on the screen, where the compositor puts it"
# The menu's popup is not in sway's tree, so there is no telling when it is
# open: a click that came too soon is tried again, a little later each time.
# The About box showing is also the marker the minimize's check is anchored
# on: the program takes the pointer's clicks in order, so once it has opened
# the box, it has handled the minimize before it.
about_shown() { swaymsg -t get_tree | /usr/bin/python3 "$work/sni.py" window About | grep -q shown; }
for try in 1 2 3; do
    click Conversion 198 38 # Help
    sleep "$try"
    click Conversion 233 81 # About...
    until_ok 10 about_shown && break
done
about_shown || fail "the About box did not show"
window_is shown || fail "the window went with no icon to come back from"
swaymsg -t get_tree | sni centred About || fail "the About box is not centred"
shot 0-about
swaymsg '[title="^About$"] kill' >/dev/null
until_ok 20 bash -c "swaymsg -t get_tree | /usr/bin/python3 '$work/sni.py' window About | grep -q absent" ||
    fail "the About box did not close"
running "$app" || fail "closing the About box ended the program"

step "a host appears: the icon appears in the bar, one item of ours"
start_bar
icon_in_bar 1-icon
[ "$(sni count "$app")" = 1 ] || fail "not exactly one item of ours: $(sni count "$app")"

step "Activate (a left click) with the window shown: the window stays shown"
sni activate "$app" || fail "Activate failed"
# Anchored: the program answers a call made after the Activate only once it
# has handled the Activate (its item's calls are taken in order).
sni layout "$app" || fail "the program did not answer after Activate"
running "$app" || fail "the program ended on Activate"
window_is shown || fail "the window changed on Activate"

step "minimize hides the window to the tray; the icon stays"
minimize
until_ok 20 window_is absent || fail "the window did not go to the tray"
icon_in_bar 2-minimized

step "a left click on the icon in the bar (waybar sends Activate) brings the window back"
read -r icon_w icon_h icon_x icon_y < <(icon_box 2-minimized) || fail "no icon box"
"$work/wl_click" $((icon_x + icon_w / 2)) $((icon_y + icon_h / 2)) 1024 768 || fail "could not click"
until_ok 20 window_is shown || fail "a left click on the icon did not bring the window back"
shot 2b-clicked-back
minimize
until_ok 20 window_is absent || fail "the window did not go to the tray again"

step "Restore from the icon's menu brings the window back"
sni menu "$app" Restore || fail "no Restore in the icon's menu"
until_ok 20 window_is shown || fail "Restore did not bring the window back"
shot 3-restored

step "the host goes while the window is hidden: the window comes back"
minimize
until_ok 20 window_is absent || fail "the window did not go to the tray"
stop_bar
until_ok 20 window_is shown || fail "the window was left hidden with no icon"
running "$app" || fail "the program ended when its host went"
sni item "$app" 2>/dev/null && fail "an item is still listed with no host"

step "the host comes back: the icon comes back"
start_bar
icon_in_bar 4-icon-again

step "Quit from the icon's menu ends the program with code 0"
minimize
until_ok 20 window_is absent || fail "the window did not go to the tray before Quit"
events_before=$(wc -l <"$artifacts/window-events.log")
sni menu "$app" Quit || fail "no Quit in the icon's menu"
until_ok 30 stopped "$app" || fail "the program did not end after Quit"
wait "$app"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
# The main window must not be mapped again while the program ends. Anchored:
# a workspace event of the test's own, asked for once the program has ended,
# comes after every window event of the program's in the log.
swaymsg workspace zorvik-mark >/dev/null && swaymsg workspace 1 >/dev/null
until_ok 20 grep -q zorvik-mark "$artifacts/window-events.log" || fail "the mark was not seen"
if tail -n +"$((events_before + 1))" "$artifacts/window-events.log" |
    sed '/zorvik-mark/q' | grep -q '"change": "new"'; then
    fail "a window showed during Quit"
fi
running "$bar_pid" || fail "waybar died"
until_ok 20 bash -c "! /usr/bin/python3 '$work/sni.py' item $app" || fail "icon left behind"
shot 5-after-quit
echo "PASS"
