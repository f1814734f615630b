# Sourced by scripts that run the real program: start_xvfb starts an X server
# of our own on a free display (Xvfb picks it and reports it through
# -displayfd), exports DISPLAY for it, and stops it when the script exits.
# No window manager: top-level windows map as soon as the program asks.
# ZORVIK_XVFB_SCREEN sets the screen (default 1024x768x24; a 16-bit display
# is 1024x768x16).

# Starts an X server command on a display it picks itself; sets x_pid and
# x_number (the display's number), false when it did not start in 20 s.
# -noreset: an X server otherwise resets when its last client leaves, and a
# client connecting meanwhile is refused ("could not connect to display"),
# which a test's short-lived xprop or xdotool made happen to the program
# now and then, more often under load.
start_x_server() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$@" -displayfd 3 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  x_pid=$!
  x_number=""
  read -r -t 20 x_number <"$fifo" || true
  rm -f "$fifo"
  [ -n "$x_number" ]
}

start_xvfb() {
  local started=0
  start_x_server Xvfb -screen 0 "${ZORVIK_XVFB_SCREEN:-1024x768x24}" || started=$?
  xvfb_pid=$x_pid
  if [ "$started" != 0 ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=:$x_number
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
}

stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
}
