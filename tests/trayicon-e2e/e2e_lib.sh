# shellcheck shell=bash
# Sourced by the tray end-to-end tests: waiting on a condition, and whether a
# process runs.

step() { echo "== [${SECONDS}s] $*"; }

# until_ok <seconds> <command...>: polls the command until it succeeds.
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

running() { kill -0 "$1" 2>/dev/null; }
stopped() { ! running "$1"; }

# start_xvfb <file> [Xvfb options...]: a display of our own; Xvfb picks a free
# number and writes it to the file. Sets DISPLAY; the caller keeps the pid
# from $!.
start_xvfb() {
    local fdfile=$1
    shift
    # -noreset: see start_x_server in scripts/lib/xvfb.sh.
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$fdfile" >/dev/null 2>&1 &
    until_ok 20 test -s "$fdfile" || return 1
    DISPLAY=":$(head -1 "$fdfile")"
    export DISPLAY
    until_ok 10 xprop -root
}

# Our XEmbed icon's window carries its tip as its name; once a tray has taken
# it in, the window sits inside the tray's (or its proxy's) window rather than
# on the root. Prints how many of them are so docked.
xembed_docked() {
    local root w n=0
    root=$(xwininfo -root 2>/dev/null | awk '/Window id:/ {print $4}')
    for w in $(xdotool search --name '^Press Mouse Right Button$' 2>/dev/null); do
        [ "$(xwininfo -tree -id "$w" 2>/dev/null | awk '/Parent window id:/ {print $4}')" != "$root" ] &&
            n=$((n + 1))
    done
    echo "$n"
}

# own_environment <work folder> <command...>: runs the command in an
# environment of the test's own, HOME and the XDG folders inside the work
# folder, with nothing of the caller's but the sanitizer settings and the
# test run's mark (scripts/lib/leftovers.sh). Services a
# D-Bus session starts (dconf, xfconfd) inherit the bus's environment: it must
# already point into the test's own folders when the bus starts.
own_environment() {
    local work=$1
    shift
    mkdir -p "$work/home" "$work/run"
    chmod 700 "$work/run"
    env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME="$work/home" LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" \
        XDG_STATE_HOME="$work/home/.local/state" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
        LSAN_OPTIONS="${LSAN_OPTIONS:-}" ZORVIK_TEST_RUN="${ZORVIK_TEST_RUN:-}" "$@"
}

# A D-Bus daemon of the test's own, empty: prints its address and pid.
private_bus() { dbus-daemon --session --fork --print-address=1 --print-pid=1; }

# The main window on X11: "minimized" (iconic: on the taskbar), "shown"
# (viewable) or "absent" (withdrawn, as when hidden to the tray). A
# compositing window manager (mutter) keeps a minimized window mapped, for its
# previews: the window's WM_STATE tells.
x_window_state() {
    local w
    for w in $(xdotool search --name "${1:-^Conversion\$}" 2>/dev/null); do
        xprop -id "$w" WM_STATE 2>/dev/null | grep -q Iconic && { echo minimized; return; }
        xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo shown; return; }
    done
    echo absent
}
# The window manager's own minimize, as a taskbar or a title bar asks it.
x_minimize() {
    local w
    for w in $(xdotool search --name '^Conversion$' 2>/dev/null); do
        xdotool windowminimize "$w"
    done
}
# x_maps_begin <log>, x_maps_since <log>: the main window's maps from now on,
# read from its own structure events. Both are anchored on something seen
# first: x_maps_begin returns once the watcher has seen a property the test
# sets on the window (so it listens), x_maps_since counts once it has seen the
# window destroyed (so every map before the end is in the log).
x_maps_begin() {
    local w
    : >"$1"
    for w in $(xdotool search --name '^Conversion$' 2>/dev/null); do
        stdbuf -oL xev -id "$w" -event structure -event property >>"$1" 2>&1 &
        pids+=($!)
        until_ok 20 x_marked "$w" "$1" || return 1
    done
}
x_marked() { # <window> <log>: sets the test's mark and looks for it
    xprop -id "$1" -f _ZORVIK_TEST_MARK 8s -set _ZORVIK_TEST_MARK listening
    grep -q 'atom 0x[0-9a-f]* (_ZORVIK_TEST_MARK)' "$2"
}
x_maps_since() {
    until_ok 20 grep -q DestroyNotify "$1" || { echo "no end seen"; return; }
    grep -c MapNotify "$1"
}
# openbox runs its startup command once it manages windows; waiting for that,
# rather than for its root property, keeps the program's first window from
# mapping before the window manager is ready for it on a slow machine.
# start_openbox <ready file> <log>; sets openbox_pid.
start_openbox() {
    openbox --startup "touch $1" >"$2" 2>&1 &
    openbox_pid=$!
    pids+=("$openbox_pid")
    until_ok 20 test -e "$1" || return 1
    rm -f "$1"
}

# Xfce's panel at the top, 30 pixels high in #203040, holding only its tray;
# written where xfconfd reads it ($XDG_CONFIG_HOME).
xfce_panel_config() {
    local xml=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$xml"
    cat >"$xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="background-style" type="uint" value="1"/>
      <property name="background-rgba" type="array">
    <value type="double" value="0.125490"/>
    <value type="double" value="0.188235"/>
    <value type="double" value="0.250980"/>
    <value type="double" value="1.000000"/>
      </property>
      <property name="plugin-ids" type="array">
    <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
}

# x_shot NAME: the whole screen as NAME.png in the test's $artifacts.
# shellcheck disable=SC2154
x_shot() { import -window root "$artifacts/$1.png" 2>/dev/null; }
# panel_icon_box <screenshot> <panel colour> <panel height>: an icon drawn on a
# panel at the screen's top, plain but for the tray: what differs from the
# panel's colour there has a tray icon's size. Prints "at x,y, wxh".
panel_icon_box() {
    local w h x y
    read -r w h x y < <(convert "$1" -crop "x${3}+0+0" +repage -fuzz 8% -bordercolor "$2" \
        -border 1 -trim -format '%w %h %X %Y\n' info: 2>/dev/null | tr -d '+') || return 1
    ((w >= 8 && w <= 48 && h >= 8 && h <= $3)) || return 1
    echo "icon at $x,$y, ${w}x${h}"
}
