# Sourced by scripts/test: every process the tests start carries this run's
# mark in its environment (ZORVIK_TEST_RUN), so that what a test left behind
# (a program, an X server, a bus daemon, a tray) can be told from what other
# people run on the machine.
#
#   leftovers_begin          marks this run
#   leftovers_check <what>   fails, naming and ending them, when processes
#                            with the mark outlive the tests (those still
#                            under this script, stress-ng among them, are
#                            its own)
leftovers_begin() {
  export ZORVIK_TEST_RUN=$$.$RANDOM$RANDOM
}

# The marked processes that are not this script's descendants, one
# "pid command" a line.
leftovers_list() {
  local p parent line
  for p in /proc/[0-9]*; do
    p=${p#/proc/}
    [ "$p" = $$ ] && continue
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "ZORVIK_TEST_RUN=$ZORVIK_TEST_RUN" || continue
    # Walks up to this script or to the top.
    parent=$p
    while [ -n "$parent" ] && [ "$parent" != 0 ] && [ "$parent" != 1 ] && [ "$parent" != $$ ]; do
      line=$(cat "/proc/$parent/stat" 2>/dev/null) || { parent=; break; }
      line=${line##*) }
      parent=$(cut -d' ' -f2 <<<"$line")
    done
    [ "$parent" = $$ ] && continue
    [ -e "/proc/$p" ] || continue
    echo "$p $({ tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null | cut -c1-120)"
  done
}

leftovers_check() {
  local what=$1 found i
  # A process that is on its way out is given a moment to end: up to ten
  # seconds, looked at again each half second, stopping as soon as none is
  # left.
  for i in $(seq 20); do
    found=$(leftovers_list)
    [ -z "$found" ] && return 0
    sleep 0.5
  done
  echo "FAIL: processes left behind by $what:" >&2
  echo "$found" >&2
  local pid
  while read -r pid _; do kill "$pid" 2>/dev/null || true; done <<<"$found"
  return 1
}
