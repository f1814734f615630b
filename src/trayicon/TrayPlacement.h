// Where the icon goes: a StatusNotifierItem, a window docked into an XEmbed
// tray, both for a moment, or nowhere yet, from what the two watches know.
// A pure decision (no Qt, no X), so that every start order of a desktop can be
// read off one table.
//
// What shaped it:
// - A StatusNotifierItem host wins where a desktop runs both (Plasma, whose
//   XEmbed tray is a proxy into its own SNI tray; GNOME with AppIndicator,
//   whose extension shows XEmbed icons too; Xfce's panel).
// - The user must never see two icons of ours. GNOME on X11 brings its XEmbed
//   tray and its SNI watcher at nearly the same moment; a program started
//   before the shell docked into the first and made an item for the second.
//   So nothing docks while the bus's first answer is pending, nor while an
//   XEmbed tray is only moments old and a watcher may still come; a docked
//   icon goes as soon as an SNI host is known.
// - The window is never stranded: the docked icon the window is hidden into
//   stays until the item that replaces it is listed by the watcher, or until
//   the bounded moment two icons may show is over (then the window comes
//   back instead).
// - A proxy is no tray: KDE's xembedsniproxy holds XEmbed icons in
//   see-through windows and shows them only through an SNI host. With no
//   host (plasmashell gone) an icon docked there shows nowhere, so once a
//   tray is known to be a proxy nothing docks into it.
// - A known StatusNotifierItem host is never given up on for taking its
//   time: GNOME Shell starting on a busy machine lists a new item 10 s and
//   more after it appeared. Until it does, minimizing is an ordinary
//   minimize; the icon itself is there, with its menu.
#pragma once

namespace zorvik {

struct TTrayWatches {
    bool BusSettled = false;      // the session bus's first answer is in, or the wait gave up
    bool BusReachable = true;     // a session bus is (or may yet be) connected
    bool SniHost = false;         // a StatusNotifierWatcher runs with a host registered
    bool SniItemListed = false;   // our item is listed by that watcher
    bool XEmbedTray = false;      // an XEmbed tray owns the selection
    bool XEmbedTrayNew = false;   // it appeared moments ago (a desktop still starting)
    bool XEmbedTrayProxy = false; // it holds icons in see-through windows (a proxy)
    bool DockedShown = false;     // a docked icon of ours is in a tray and on screen
    bool HiddenToTray = false;    // the window is hidden to the tray now
    bool KeepExpired = false;     // the docked icon has been kept beside an item long enough

    bool operator==(const TTrayWatches&) const = default;
};

struct TTrayPlacement {
    bool Sni = false;    // a StatusNotifierItem is wanted
    bool Docked = false; // a window docked into the current XEmbed tray is wanted
    // Else: the docked icon the window is hidden into stays as it is, and
    // nothing new docks.
    bool Keep = false;

    bool operator==(const TTrayPlacement&) const = default;
};

TTrayPlacement PlaceTrayIcon(const TTrayWatches& W);

} // namespace zorvik
