// The tray icon's state machine: its inputs, where each icon goes, and the
// never-stranded rule.
#include "trayicon/TrayMachine.h"

namespace zorvik {

namespace {
using TKind = TTrayCommand::TKind;

TTrayCommand Timer(TKind Kind, TTrayTimer Which, std::uint32_t Icon = 0) {
    TTrayCommand c{Kind};
    c.Timer = Which;
    c.Icon = Icon;
    return c;
}
} // namespace

bool TTrayMachine::DockedShown(const TIcon& Icon) const {
    // An icon in a proxy's see-through container shows nowhere, whatever the
    // X server says of its slot.
    const auto seen = [this](const std::optional<TDocked>& d) {
        return d && d->Shown && d->Tray != proxyTray_;
    };
    return seen(Icon.Current) || seen(Icon.Leaving);
}

bool TTrayMachine::IconShown(const TIcon& Icon) const {
    return DockedShown(Icon) || (Icon.Sni && sni_.ItemListed);
}

bool TTrayMachine::Shown() const {
    for (const auto& [key, icon] : icons_)
        if (IconShown(icon)) return true;
    return false;
}

TTrayWatches TTrayMachine::Watches(const TIcon& Icon) const {
    TTrayWatches w;
    w.BusSettled = sni_.Settled;
    w.BusReachable = sni_.BusReachable;
    w.SniHost = sni_.HostReady;
    w.SniItemListed = sni_.ItemListed;
    w.XEmbedTray = tray_ != 0;
    w.XEmbedTrayNew = trayNew_;
    w.XEmbedTrayProxy = tray_ != 0 && trayGeneration_ == proxyTray_;
    w.DockedShown = DockedShown(Icon);
    w.HiddenToTray = hidden_;
    w.KeepExpired = Icon.KeepExpired;
    return w;
}

void TTrayMachine::Withdraw(std::uint32_t Key, std::optional<TDocked>& Docked, TTrayCommands& Out) {
    if (!Docked) return;
    TTrayCommand c{TKind::WithdrawXEmbedIcon};
    c.Icon = Key;
    c.Docked = Docked->Id;
    Out.push_back(c);
    Docked.reset();
}

void TTrayMachine::Dock(std::uint32_t Key, TIcon& Icon, TTrayCommands& Out) {
    // A fresh window each time: one a departed tray handed back is not
    // reused. Of the icons there were, the one the window is hidden into
    // (shown) stays until the new one shows.
    std::optional<TDocked> kept;
    if (hidden_) {
        if (Icon.Current && Icon.Current->Shown)
            std::swap(kept, Icon.Current);
        else if (Icon.Leaving && Icon.Leaving->Shown)
            std::swap(kept, Icon.Leaving);
    }
    Withdraw(Key, Icon.Leaving, Out);
    Withdraw(Key, Icon.Current, Out);
    Icon.Leaving = kept;
    Icon.Current = TDocked{nextDocked_++, trayGeneration_, visual_, false};
    TTrayCommand c{TKind::DockXEmbedIcon};
    c.Icon = Key;
    c.Docked = Icon.Current->Id;
    c.Tray = tray_;
    c.Visual = visual_;
    Out.push_back(c);
}

void TTrayMachine::Place(std::uint32_t Key, TIcon& Icon, TTrayCommands& Out) {
    const TTrayPlacement where = PlaceTrayIcon(Watches(Icon));
    if (where.Sni != Icon.Sni) {
        // A host that went takes its item along: a fresh one for the next.
        Icon.Sni = where.Sni;
        TTrayCommand c{where.Sni ? TKind::MakeSniItem : TKind::WithdrawSniItem};
        c.Icon = Key;
        Out.push_back(c);
    }
    // The docked icon kept beside a new item: two icons of ours may show
    // until the item is listed, for KeepLimitMs at most.
    if (where.Sni && where.Keep) {
        if (!Icon.KeepRunning && !Icon.KeepExpired) {
            Icon.KeepRunning = true;
            Out.push_back(Timer(TKind::StartTimer, TTrayTimer::KeepLimit, Key));
        }
    } else {
        if (Icon.KeepRunning) Out.push_back(Timer(TKind::StopTimer, TTrayTimer::KeepLimit, Key));
        Icon.KeepRunning = Icon.KeepExpired = false;
    }
    if (where.Docked) {
        const bool stale = Icon.Current && (Icon.Current->Tray != trayGeneration_ ||
                                            Icon.Current->Visual != visual_);
        if (!Icon.Current || stale) Dock(Key, Icon, Out);
    } else if (!where.Keep) {
        Withdraw(Key, Icon.Leaving, Out);
        Withdraw(Key, Icon.Current, Out);
    }
}

TTrayCommands TTrayMachine::Settle(TTrayCommands Out) {
    for (auto& [key, icon] : icons_)
        Place(key, icon, Out);
    if (hidden_ && !ending_ && !Shown()) {
        // The icon left the tray while it was the only way back.
        hidden_ = false;
        Out.push_back({TKind::RestoreWindow});
    }
    return Out;
}

TTrayCommands TTrayMachine::Start(const TSniWatchState& Sni, std::uint32_t Tray,
                                  std::uint32_t Visual) {
    sni_ = Sni;
    tray_ = Tray;
    visual_ = Visual;
    return Settle();
}

TTrayCommands TTrayMachine::AddIcon(std::uint32_t Icon) {
    if (icons_.count(Icon)) return {};
    icons_[Icon] = {};
    return Settle();
}

TTrayCommands TTrayMachine::RemoveIcon(std::uint32_t Icon) {
    auto it = icons_.find(Icon);
    if (it == icons_.end()) return {};
    TTrayCommands out;
    TIcon& icon = it->second;
    Withdraw(Icon, icon.Leaving, out);
    Withdraw(Icon, icon.Current, out);
    if (icon.Sni) {
        TTrayCommand c{TKind::WithdrawSniItem};
        c.Icon = Icon;
        out.push_back(c);
    }
    if (icon.KeepRunning) out.push_back(Timer(TKind::StopTimer, TTrayTimer::KeepLimit, Icon));
    icons_.erase(it);
    for (auto& [key, other] : icons_)
        Place(key, other, out);
    // Removed by the program itself, which may be ending: the window is
    // looked at once the handler that removed it has returned.
    if (hidden_ && !ending_ && !Shown()) out.push_back({TKind::CheckStrandedLater});
    return out;
}

TTrayCommands TTrayMachine::CheckStranded() {
    return Settle();
}

TTrayCommands TTrayMachine::SniWatchChanged(const TSniWatchState& Sni) {
    if (Sni == sni_) return {};
    sni_ = Sni;
    return Settle();
}

TTrayCommands TTrayMachine::XEmbedOwnerChanged(std::uint32_t Tray, std::uint32_t Visual) {
    TTrayCommands out;
    ++trayGeneration_;
    const bool wasNew = trayNew_;
    tray_ = Tray;
    visual_ = Visual;
    // A desktop starting brings its StatusNotifierWatcher moments after its
    // XEmbed tray (GNOME on X11): a new tray gets that while.
    trayNew_ = Tray != 0;
    if (trayNew_)
        out.push_back(Timer(TKind::StartTimer, TTrayTimer::XEmbedTrayGrace));
    else if (wasNew)
        out.push_back(Timer(TKind::StopTimer, TTrayTimer::XEmbedTrayGrace));
    return Settle(std::move(out));
}

TTrayCommands TTrayMachine::XEmbedVisualChanged(std::uint32_t Visual) {
    if (Visual == visual_) return {};
    visual_ = Visual;
    return Settle();
}

TTrayMachine::TDocked* TTrayMachine::FindDocked(std::uint32_t Docked) {
    for (auto& [key, icon] : icons_)
        for (auto* d : {&icon.Current, &icon.Leaving})
            if (*d && (*d)->Id == Docked) return &**d;
    return nullptr;
}

std::uint32_t TTrayMachine::IconOfDocked(std::uint32_t Docked) const {
    for (const auto& [key, icon] : icons_)
        for (const auto* d : {&icon.Current, &icon.Leaving})
            if (*d && (*d)->Id == Docked) return key;
    return 0;
}

TTrayCommands TTrayMachine::DockedShownChanged(std::uint32_t Docked, bool Shown) {
    TDocked* d = FindDocked(Docked);
    if (!d || d->Shown == Shown) return {};
    d->Shown = Shown;
    TTrayCommands out;
    if (Shown) {
        // The new icon is seen: the one it replaces goes.
        for (auto& [key, icon] : icons_)
            if (icon.Current && icon.Current->Id == Docked) Withdraw(key, icon.Leaving, out);
    }
    return Settle(std::move(out));
}

TTrayCommands TTrayMachine::DockedInProxy(std::uint32_t Docked) {
    const TDocked* d = FindDocked(Docked);
    if (!d || d->Tray == proxyTray_) return {};
    proxyTray_ = d->Tray;
    return Settle();
}

TTrayCommands TTrayMachine::TimerElapsed(TTrayTimer Which, std::uint32_t Icon) {
    if (Which == TTrayTimer::XEmbedTrayGrace) {
        if (!trayNew_) return {};
        trayNew_ = false;
        return Settle();
    }
    auto it = icons_.find(Icon);
    if (it == icons_.end() || !it->second.KeepRunning) return {};
    it->second.KeepRunning = false;
    it->second.KeepExpired = true;
    return Settle();
}

TTrayCommands TTrayMachine::HideWindow() {
    // With no icon shown, minimizing stays an ordinary minimize.
    if (!Shown()) return {};
    hidden_ = true;
    return Settle({{TKind::HideWindow}});
}

TTrayCommands TTrayMachine::RestoreWindow() {
    hidden_ = false;
    return Settle({{TKind::RestoreWindow}});
}

} // namespace zorvik
