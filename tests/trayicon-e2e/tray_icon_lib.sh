# shellcheck shell=bash
# Sourced by tray_e2e.sh: where the tray icon's window is and how it shows,
# read with xwininfo, xprop and a screenshot. Uses the caller's icon_title,
# host_program, panel_rgb and fail.

# The icon window, shown: viewable, with a size, inside the host's own
# window (an ancestor whose WM_CLASS names the host; xfce4-panel runs its tray
# in a plugin process of its own, embedded in turn) and within it.
icon_window() { xdotool search --onlyvisible --name "$icon_title" 2>/dev/null | head -1; }
# xwininfo given no window id waits for a click to choose one: every caller
# here names one, or fails.
geometry_of() { # <window> -> "x y width height" on the screen
    [ -n "$1" ] || return 1
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}
parent_of() { [ -n "$1" ] || return 1; xwininfo -tree -id "$1" | awk '/Parent window id:/ {print $4}'; }
root_id() { xwininfo -root | awk '/Window id:/ {print $4}'; }
host_window_of() {
    local w=$1 root
    root=$(root_id)
    while w=$(parent_of "$w") && [ -n "$w" ] && [ "$w" != "$root" ]; do
        xprop -id "$w" WM_CLASS 2>/dev/null | grep -qi "\"$host_program\"" && { echo "$w"; return 0; }
    done
    return 1
}
icon_shown() {
    local icon top ix iy iw ih tx ty tw th
    icon=$(icon_window)
    [ -n "$icon" ] || return 1
    xwininfo -id "$icon" | grep -q 'Map State: IsViewable' || return 1
    read -r ix iy iw ih < <(geometry_of "$icon")
    ((iw > 0 && ih > 0)) || return 1
    top=$(host_window_of "$icon") || return 1
    read -r tx ty tw th < <(geometry_of "$top")
    ((ix >= tx && iy >= ty && ix + iw <= tx + tw && iy + ih <= ty + th))
}
# The icon's four corner pixels, from a screenshot, are the panel's colour
# (within a few steps: hosts blend their tint).
check_corners() { # <screenshot>
    local icon x y w h px
    icon=$(icon_window)
    [ -n "$icon" ] || fail "no icon window to look at"
    read -r x y w h < <(geometry_of "$icon")
    for px in "$x,$y" "$((x + w - 1)),$y" "$x,$((y + h - 1))" "$((x + w - 1)),$((y + h - 1))"; do
        local rgb
        rgb=$(convert "$1" -format "%[fx:int(255*p{$px}.r)] %[fx:int(255*p{$px}.g)] %[fx:int(255*p{$px}.b)]" info:)
        read -r r g b <<<"$rgb"
        local i=0 v
        for v in $r $g $b; do
            local d=$((v - panel_rgb[i]))
            ((d < 0)) && d=$((-d))
            ((d <= 8)) || fail "icon corner $px is rgb($rgb), not the panel's rgb(${panel_rgb[*]})"
            i=$((i + 1))
        done
    done
}
