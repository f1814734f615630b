#!/usr/bin/env bash
# Installs the build tree under a scratch DESTDIR with prefix /usr and checks
# the result as a distribution would: the exact file list, every program
# installed built by the package's target (ZORVIK_PACKAGE_PROGRAMS: their
# names), and the desktop entry and AppStream metainfo passing their
# validators.
# Usage: check_install.sh <cmake> <build dir> <scratch root> <app id> <expected path>...
set -euo pipefail
cmake=$1 build=$2 root=$3 app_id=$4
shift 4

rm -rf "$root"
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

expected=$(printf 'usr/%s\n' "$@" | sort)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$expected" != "$actual" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  fail "installed files differ from the expected list (< expected, > installed)"
fi

# What the package scripts build (the zorvik_installed target) must be what
# the install takes: a program installed outside it would stop cpack.
installed_programs=$(cd "$root" && find usr -type f -perm -u+x -printf '%f\n' | sort)
package_programs=$(printf '%s\n' ${ZORVIK_PACKAGE_PROGRAMS:?} | sort)
[ "$installed_programs" = "$package_programs" ] ||
  fail "the programs installed ($(echo $installed_programs)) are not those the package's target builds ($(echo $package_programs))"

[ -x "$root/usr/bin/zorvik" ] || fail "usr/bin/zorvik is not executable"
[ -x "$root/usr/bin/zorvik-convert" ] || fail "usr/bin/zorvik-convert is not executable"
converted=$(LC_ALL=C "$root/usr/bin/zorvik-convert" 2.5 inch milimeter)
[ "$converted" = 63.5 ] || fail "the installed zorvik-convert gives '$converted' for 2.5 inch in milimeter"

# The manual page: the version the program reports, and no warning from groff.
man=$root/usr/share/man/man1/zorvik-convert.1.gz
version=$("$root/usr/bin/zorvik-convert" --version | sed -n '1s/.* //p')
zcat "$man" | grep -q "^\.TH ZORVIK-CONVERT 1 .*\"Zorvik $version\"" ||
  fail "the manual page does not name version $version"
warnings=$(zcat "$man" | groff -ww -z -man -Tutf8 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
# The window's manual page: the same checks.
man=$root/usr/share/man/man1/zorvik.1.gz
zcat "$man" | grep -q "^\.TH ZORVIK 1 .*\"Zorvik $version\"" ||
  fail "the window's manual page does not name version $version"
window_version=$("$root/usr/bin/zorvik" --version | sed -n '1s/.* //p')
[ "$window_version" = "$version" ] ||
  fail "zorvik says version $window_version, zorvik-convert $version"
warnings=$(zcat "$man" | groff -ww -z -man -Tutf8 2>&1)
[ -z "$warnings" ] || fail "groff warns about the window's manual page: $warnings"
for png in "$root"/usr/share/icons/hicolor/*x*/apps/zorvik.png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  drawn=$(identify -format '%wx%h' "$png")
  [ "$drawn" = "$folder" ] || fail "the icon in $folder is drawn at $drawn"
done

desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

# The entry must start the installed program and find the installed icon.
grep -qx 'Exec=zorvik' "$desktop" || fail "the desktop entry does not start zorvik"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  fail "the desktop entry's icon '$icon' is not installed"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
# The project's address, the one the About box shows, and the screenshot:
# its address names a file of this source tree, drawn at the size declared.
grep -qx "  <url type=\"homepage\">${ZORVIK_HOMEPAGE:?}</url>" "$metainfo" ||
  fail "the metainfo's homepage is not $ZORVIK_HOMEPAGE"
shots=0
while read -r width height address; do
  shots=$((shots + 1))
  file=${address#https://raw.githubusercontent.com/zorvik/zorvik/main/}
  [ "$file" != "$address" ] || fail "the screenshot $address is not a file of the repository"
  [ -f "${ZORVIK_SOURCE_DIR:?}/$file" ] || fail "the screenshot $file is not in the source tree"
  drawn=$(identify -format '%m %wx%h' "$ZORVIK_SOURCE_DIR/$file")
  [ "$drawn" = "PNG ${width}x$height" ] ||
    fail "the screenshot $file is $drawn, the metainfo says PNG ${width}x$height"
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*|\1 \2 \3|p' "$metainfo")
[ "$shots" -gt 0 ] || fail "the metainfo shows no screenshot"
# The desktop search provider: the bus starts the installed program by its
# full path; GNOME Shell and KRunner reach it by the bus name and object path
# the service serves, and GNOME Shell shows it under the installed entry.
[ -x "$root/usr/libexec/zorvik-search" ] || fail "usr/libexec/zorvik-search is not executable"
"$root/usr/libexec/zorvik-search" --help | grep -q '^Usage: zorvik-search' ||
  fail "the installed zorvik-search does not run"
service=$root/usr/share/dbus-1/services/$app_id.SearchProvider.service
ini=$root/usr/share/gnome-shell/search-providers/$app_id.search-provider.ini
krunner=$root/usr/share/krunner/dbusplugins/$app_id.desktop
grep -qx "Exec='/usr/libexec/zorvik-search'" "$service" ||
  fail "the D-Bus service does not start /usr/libexec/zorvik-search"
# The window: DBusActivatable, so the bus starts it by the application id.
window_service=$root/usr/share/dbus-1/services/$app_id.service
grep -qx "Name=$app_id" "$window_service" && grep -qx "Exec='/usr/bin/zorvik'" "$window_service" ||
  fail "the D-Bus service $app_id does not start /usr/bin/zorvik"
grep -qx 'DBusActivatable=true' "$desktop" || fail "the desktop entry is not DBusActivatable"
bus_name=$(sed -n 's/^Name=//p' "$service")
object_path=$(sed -n 's/^ObjectPath=//p' "$ini")
for line in "DesktopId=$app_id.desktop" "BusName=$bus_name" "Version=2"; do
  grep -qx "$line" "$ini" || fail "the GNOME search provider file lacks $line"
done
for line in "X-Plasma-API=DBus" "X-Plasma-DBusRunner-Service=$bus_name" \
  "X-Plasma-DBusRunner-Path=$object_path" "X-KDE-PluginInfo-Version=$version"; do
  grep -qx "$line" "$krunner" || fail "the KRunner plugin file lacks $line"
done
echo "install: ${#@} files, validators pass"
