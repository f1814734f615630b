#!/usr/bin/env bash
# Runs a command under an Xvfb of its own with the desktop theme a user sets:
#   with_theme.sh adwaita-dark CMD...  GTK's Adwaita in its dark variant, through
#                                      Qt's GTK 3 platform theme
#   with_theme.sh breeze-dark CMD...   Plasma's Breeze Dark colour scheme as
#                                      the kdeglobals of a Plasma session
#   with_theme.sh light CMD...         no desktop theme: Qt's own light palette
# ZORVIK_EXPECT_PALETTE tells the command which kind of palette to expect, so
# that a theme that did not take fails the test instead of passing it.
set -euo pipefail
here=$(dirname "$0")
theme=$1
shift
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config
unset QT_QPA_PLATFORMTHEME GTK_THEME XDG_CURRENT_DESKTOP KDE_SESSION_VERSION KDE_FULL_SESSION QT_STYLE_OVERRIDE
case "$theme" in
  adwaita-dark)
    export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark ZORVIK_EXPECT_PALETTE=dark ;;
  breeze-dark)
    cp /usr/share/color-schemes/BreezeDark.colors "$config/kdeglobals"
    export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true ZORVIK_EXPECT_PALETTE=dark ;;
  light)
    export ZORVIK_EXPECT_PALETTE=light ;;
  *) echo "usage: with_theme.sh adwaita-dark|breeze-dark|light CMD..." >&2; exit 2 ;;
esac
exec "$here/with_xvfb.sh" "$@"
