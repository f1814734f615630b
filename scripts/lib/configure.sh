# Sourced by the build scripts: configure <source> <build dir> <cmake args...>
# configures a tree with Ninja (it schedules both cores better than make and
# rebuilds nothing it need not); a tree configured earlier with another
# generator keeps it.
configure() {
  local source=$1 build=$2
  shift 2
  local generator=()
  if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  cmake -S "$source" -B "$build" "${generator[@]}" "$@" >/dev/null
}
