#!/usr/bin/env bash
# Runs a command on a nested X server whose screen can grow: Xephyr at
# 1024x768 inside an Xvfb of 1600x1200 (Xvfb itself cannot change its
# screen's size; Xephyr can, up to its host's, with `xrandr -s`).
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
# In a sanitizer build: libxkbcommon-x11 strndup()s a keymap name that is not
# zero-terminated, which is legal but trips ASan's strict string checks.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}
xephyr_pid=
stop() {
  if [ -n "$xephyr_pid" ]; then
    kill "$xephyr_pid" 2>/dev/null || true
    wait "$xephyr_pid" 2>/dev/null || true
  fi
  stop_xvfb
}
trap stop EXIT
ZORVIK_XVFB_SCREEN=1600x1200x24 start_xvfb
if ! start_x_server Xephyr -screen 1024x768 -resizeable; then
  xephyr_pid=$x_pid
  echo "Xephyr did not start" >&2
  exit 1
fi
xephyr_pid=$x_pid
export DISPLAY=:$x_number
"$@"
