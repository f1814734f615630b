// TTrayMachine: the tray icon's orchestration on a Linux desktop as a pure
// state machine (no Qt, no X, no D-Bus), so that every sequence a desktop can
// play is one row of a table test.
//
// Inputs are what the two sides tell: the StatusNotifierItem watch (a host up
// or down, our item listed), the XEmbed tray (the selection's owner, its
// visual, a proxy found), each docked icon (shown or not), the timers it
// asked for, and the window (hidden to the tray, restored). Outputs are
// commands for the platform layer to carry out: make or withdraw an SNI item,
// dock or withdraw an XEmbed icon, hide or restore the window, start or stop
// a timer. Where each icon goes is PlaceTrayIcon's (TrayPlacement.h).
//
// Two rules hold after every input:
// - "Shown" has one definition, Shown(): an SNI item the watcher lists, or a
//   docked icon on screen in a tray that is not a proxy.
// - The window is never stranded: hidden to the tray while nothing is shown,
//   it is restored (unless the program is ending, or the program removed the
//   icon itself, when it is looked at again once that handler returned).
#pragma once

#include "trayicon/TrayPlacement.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zorvik {

// The StatusNotifierItem side as its watch knows it (the session bus).
struct TSniWatchState {
    bool Settled = false;     // the bus's first answer is in, or the wait gave up
    bool BusReachable = true; // a session bus is (or may yet be) connected
    bool HostReady = false;   // a watcher runs with a host registered
    bool ItemListed = false;  // an item of ours is listed by that watcher

    bool operator==(const TSniWatchState&) const = default;
};

enum class TTrayTimer : std::uint8_t {
    XEmbedTrayGrace, // a new XEmbed tray's watcher may still come (GNOME on X11 starting)
    KeepLimit,       // a docked icon kept beside a new item: the two-icon moment, bounded
};

struct TTrayCommand {
    enum class TKind : std::uint8_t {
        MakeSniItem,        // Icon
        WithdrawSniItem,    // Icon
        DockXEmbedIcon,     // Icon, Docked: a new window docked into Tray, drawn on Visual
        WithdrawXEmbedIcon, // Icon, Docked
        HideWindow,         // to the tray
        RestoreWindow,      // shown, un-minimized, raised
        CheckStrandedLater, // feed CheckStranded once the running handler has returned
        StartTimer,         // Timer (Icon for KeepLimit)
        StopTimer,          // Timer (Icon for KeepLimit)
    };
    TKind Kind;
    std::uint32_t Icon = 0;
    std::uint32_t Docked = 0;
    std::uint32_t Tray = 0;
    std::uint32_t Visual = 0;
    TTrayTimer Timer = TTrayTimer::XEmbedTrayGrace;

    bool operator==(const TTrayCommand&) const = default;
};
using TTrayCommands = std::vector<TTrayCommand>;

class TTrayMachine {
public:
    // How long each timer runs, for the platform layer.
    static constexpr int XEmbedTrayGraceMs = 3000;
    static constexpr int KeepLimitMs = 3000;

    // The state at start: the XEmbed tray already there is no new one.
    TTrayCommands Start(const TSniWatchState& Sni, std::uint32_t Tray, std::uint32_t Visual);

    // The program's own icons, by a number of the platform layer's choosing.
    TTrayCommands AddIcon(std::uint32_t Icon);
    // The program removed the icon itself (Quit, the end of a session).
    TTrayCommands RemoveIcon(std::uint32_t Icon);

    TTrayCommands SniWatchChanged(const TSniWatchState& Sni);
    // The selection's owner changed (0: no tray), with the ARGB visual it
    // offers (0: none). Always a new tray, even under the window id of the
    // one before: the X server reuses a dead client's ids.
    TTrayCommands XEmbedOwnerChanged(std::uint32_t Tray, std::uint32_t Visual);
    TTrayCommands XEmbedVisualChanged(std::uint32_t Visual);
    // What the X server says of a docked icon: in a tray, mapped, on screen.
    TTrayCommands DockedShownChanged(std::uint32_t Docked, bool Shown);
    // The docked icon sits in a see-through container: its tray is a proxy.
    TTrayCommands DockedInProxy(std::uint32_t Docked);
    TTrayCommands TimerElapsed(TTrayTimer Timer, std::uint32_t Icon = 0);

    // The user minimized: hidden to the tray only while an icon is shown,
    // else an ordinary minimize (no command).
    TTrayCommands HideWindow();
    TTrayCommands RestoreWindow();
    TTrayCommands CheckStranded();
    // The program is ending: the window is never shown again by the tray.
    void Ending() { ending_ = true; }

    bool Shown() const;
    bool Hidden() const { return hidden_; }
    // Which icon of the program a docked window belongs to (0: none of ours).
    std::uint32_t IconOfDocked(std::uint32_t Docked) const;

private:
    struct TDocked {
        std::uint32_t Id = 0;
        std::uint32_t Tray = 0; // which owner of the selection: trayGeneration_ then
        std::uint32_t Visual = 0;
        bool Shown = false;
    };
    struct TIcon {
        bool Sni = false;
        std::optional<TDocked> Current; // in the tray as it is now
        // The one the window is hidden into, on its way out: it stays until
        // its replacement is shown.
        std::optional<TDocked> Leaving;
        bool KeepRunning = false;
        bool KeepExpired = false;
    };

    TTrayWatches Watches(const TIcon& Icon) const;
    void Place(std::uint32_t Key, TIcon& Icon, TTrayCommands& Out);
    void Dock(std::uint32_t Key, TIcon& Icon, TTrayCommands& Out);
    void Withdraw(std::uint32_t Key, std::optional<TDocked>& Docked, TTrayCommands& Out);
    bool DockedShown(const TIcon& Icon) const;
    bool IconShown(const TIcon& Icon) const;
    TDocked* FindDocked(std::uint32_t Docked);
    // Every icon placed again, then the window restored if it was stranded.
    TTrayCommands Settle(TTrayCommands Out = {});

    TSniWatchState sni_;
    std::uint32_t tray_ = 0; // the owner's window, 0 for none
    std::uint32_t visual_ = 0;
    // Owners of the selection, counted: one generation per owner, a proxy
    // known by its generation.
    std::uint32_t trayGeneration_ = 1;
    std::uint32_t proxyTray_ = 0;
    bool trayNew_ = false;
    bool hidden_ = false;
    bool ending_ = false;
    std::uint32_t nextDocked_ = 1;
    std::map<std::uint32_t, TIcon> icons_;
};

} // namespace zorvik
