# Sourced by scripts/package: the Debian package for another architecture
# (arm64), cross-built through multiarch, and its check from a staging root.
# package_foreign <source> <debian arch> <check 0|1>

package_foreign() {
  local source=$1 arch=$2 check=$3
  local build=$source/build/release-$arch
  scripts/deps "$arch"
  . scripts/lib/configure.sh
  configure "$source" "$build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/aarch64-linux-gnu-multiarch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZORVIK_BUILD_TESTS=OFF -DZORVIK_BUILD_BENCH=OFF
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target zorvik_installed
  rm -f "$build"/zorvik_*.deb
  # dpkg-shlibdeps looks for the libraries of the host architecture dpkg
  # names: this one.
  (cd "$build" && DEB_HOST_ARCH=$arch cpack -G DEB >/dev/null)
  local deb
  deb=$(ls "$build"/zorvik_*_"$arch".deb)
  echo "package: $deb"
  dpkg-deb --field "$deb" Package Version Architecture Depends
  [ "$check" = 1 ] || return 0

  local label
  label=$(dpkg-deb --field "$deb" Architecture)
  [ "$label" = "$arch" ] || { echo "FAIL: the package is labelled '$label', not $arch" >&2; return 1; }
  local stage
  stage=$(mktemp -d)
  dpkg -x "$deb" "$stage"
  local elves=0 f
  while IFS= read -r f; do
    if file -b "$f" | grep -q '^ELF'; then
      file -b "$f" | grep -q 'ARM aarch64' || { echo "FAIL: $f is $(file -b "$f")" >&2; return 1; }
      elves=$((elves + 1))
    fi
  done < <(find "$stage" -type f)
  [ "$elves" -ge 2 ] || { echo "FAIL: only $elves ELF files in the package" >&2; return 1; }
  echo "label $label; all $elves ELF files are aarch64"

  local converted
  converted=$(LC_ALL=C qemu-aarch64 -L / "$stage/usr/bin/zorvik-convert" 2.5 inch milimeter) || true
  [ "$converted" = 63.5 ] || { echo "FAIL: the staged zorvik-convert gives '$converted'" >&2; return 1; }

  . scripts/lib/xvfb.sh
  start_xvfb
  qemu-aarch64 -L / "$stage/usr/bin/zorvik" &
  local program=$! window=""
  # Emulated, the splash's second and Qt's start-up take several times longer.
  window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Conversion$' | head -n1) || true
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  stop_xvfb
  rm -rf "$stage"
  [ -n "$window" ] || { echo "FAIL: the staged arm64 zorvik showed no main window within 120 s" >&2; return 1; }
  echo "the staged arm64 zorvik showed its main window under qemu-aarch64 (X window $window)"
}
