#!/usr/bin/env bash
# Runs a command under an Xvfb of its own (no window manager).
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
trap stop_xvfb EXIT
start_xvfb
"$@"
