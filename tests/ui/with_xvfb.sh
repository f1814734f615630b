#!/usr/bin/env bash
# Runs a command under an Xvfb of its own (no window manager).
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb
# In a sanitizer build: libxkbcommon-x11 strndup()s a keymap name that is not
# zero-terminated, which is legal but trips ASan's strict string checks.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}
"$@"
