// Feeding the tray state machine from D-Bus, X11 and its timers, and
// carrying out its commands.
#include "trayicon/linux/TrayDriver.h"

#include "trayicon/linux/TrayWindowGuard.h"
#include "trayicon/sni/StatusNotifierIcon.h"
#include "trayicon/sni/StatusNotifierWatch.h"
#include "trayicon/xembed/XEmbedIcon.h"
#include "trayicon/xembed/XEmbedTray.h"

#include <QGuiApplication>
#include <QMenu>

#include <vector>

namespace zorvik {

using TKind = TTrayCommand::TKind;

TTrayDriver::TTrayDriver(std::function<QWidget*()> TaskbarWindow, TStatusNotifierWatch* Watch,
                         QObject* Parent)
    : QObject(Parent), FWatch(Watch) {
    FGuard = new TTrayWindowGuard(std::move(TaskbarWindow), this);
    // A StatusNotifierItem host is asked for over the session bus, without
    // waiting for the answer; the machine hears of it once it is in.
    if (!FWatch) {
        FWatch = new TStatusNotifierWatch(this);
        FWatch->Start();
    } else {
        FWatch->setParent(this);
    }
    connect(FWatch, &TStatusNotifierWatch::Changed, this,
            [this] { Run(FMachine.SniWatchChanged(WatchState())); });
    FTrayGrace.setSingleShot(true);
    FTrayGrace.setInterval(TTrayMachine::XEmbedTrayGraceMs);
    // Found by name, so that a test can wait for the grace to run out rather
    // than sleep past it. (A member: it leaves its parent's children before
    // the parent deletes them.)
    FTrayGrace.setObjectName(QStringLiteral("XEmbedTrayGrace"));
    FTrayGrace.setParent(this);
    connect(&FTrayGrace, &QTimer::timeout, this,
            [this] { Run(FMachine.TimerElapsed(TTrayTimer::XEmbedTrayGrace)); });

    // XEmbed exists only on X11; under Wayland (or any other platform) the
    // StatusNotifierItem host is the only tray.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) FTray = TXEmbedTray::Create(this);
    if (FTray) {
        connect(FTray, &TXEmbedTray::OwnerChanged, this,
                [this] { Run(FMachine.XEmbedOwnerChanged(FTray->Window(), FTray->ArgbVisual())); });
        connect(FTray, &TXEmbedTray::VisualChanged, this,
                [this] { Run(FMachine.XEmbedVisualChanged(FTray->ArgbVisual())); });
    }
    Run(FMachine.Start(WatchState(), FTray ? FTray->Window() : 0, FTray ? FTray->ArgbVisual() : 0));
}

TTrayDriver::~TTrayDriver() {
    FMachine.Ending();
    FDocked.clear();
    FIcons.clear();
}

TSniWatchState TTrayDriver::WatchState() const {
    return {FWatch->Settled(), FWatch->BusReachable(), FWatch->HostReady(), FWatch->ItemShown()};
}

void TTrayDriver::AddIcon(std::uint32_t Icon, const QIcon& Picture, const QString& Tip) {
    auto state = std::make_unique<TIconState>();
    state->Picture = Picture;
    state->Tip = Tip;
    state->KeepLimit.setSingleShot(true);
    state->KeepLimit.setInterval(TTrayMachine::KeepLimitMs);
    connect(&state->KeepLimit, &QTimer::timeout, this,
            [this, Icon] { Run(FMachine.TimerElapsed(TTrayTimer::KeepLimit, Icon)); });
    FIcons[Icon] = std::move(state);
    Run(FMachine.AddIcon(Icon));
}

void TTrayDriver::ChangeIcon(std::uint32_t Icon, const QIcon& Picture, const QString& Tip) {
    auto it = FIcons.find(Icon);
    if (it == FIcons.end()) return;
    TIconState& state = *it->second;
    state.Picture = Picture;
    state.Tip = Tip;
    for (auto& [id, docked] : FDocked) {
        if (FMachine.IconOfDocked(id) != Icon) continue;
        docked->SetTip(Tip);
        docked->SetIcon(Picture);
    }
    if (state.Sni) {
        state.Sni->SetIcon(Picture);
        state.Sni->SetTip(Tip);
    }
}

void TTrayDriver::RemoveIcon(std::uint32_t Icon) {
    Run(FMachine.RemoveIcon(Icon));
    auto it = FIcons.find(Icon);
    if (it == FIcons.end()) return;
    Release(it->second->Sni);
    FIcons.erase(it);
}

void TTrayDriver::SetMenu(QMenu* Menu) {
    FMenu = Menu;
    for (auto& [icon, state] : FIcons)
        if (state->Sni) state->Sni->SetMenu(Menu);
}

void TTrayDriver::EvaluateDocked() {
    // A copy of the ids: what the machine does about one may withdraw another.
    std::vector<std::uint32_t> ids;
    for (const auto& [id, docked] : FDocked)
        ids.push_back(id);
    for (std::uint32_t id : ids)
        if (auto it = FDocked.find(id); it != FDocked.end()) it->second->Evaluate();
}

bool TTrayDriver::IconShown() {
    EvaluateDocked();
    return FMachine.Shown();
}

void TTrayDriver::HideWindow() {
    // Whether a docked icon is seen is asked of the X server now, not taken
    // from the last event: its panel may have moved off the screen since.
    EvaluateDocked();
    Run(FMachine.HideWindow());
}

void TTrayDriver::RestoreWindow() {
    Run(FMachine.RestoreWindow());
}

bool TTrayDriver::Restoring() const {
    return FGuard->Restoring();
}

void TTrayDriver::Ending() {
    FMachine.Ending();
}

void TTrayDriver::Run(TTrayCommands Commands) {
    FQueue.insert(FQueue.end(), Commands.begin(), Commands.end());
    if (FRunning) return;
    FRunning = true;
    while (!FQueue.empty()) {
        const TTrayCommand command = FQueue.front();
        FQueue.pop_front();
        Execute(command);
    }
    FRunning = false;
    const bool shown = FMachine.Shown();
    if (shown != FLastShown) {
        FLastShown = shown;
        emit IconShownChanged(shown);
    }
}

void TTrayDriver::Execute(const TTrayCommand& Command) {
    switch (Command.Kind) {
    case TKind::MakeSniItem:
        MakeSniItem(Command.Icon);
        break;
    case TKind::WithdrawSniItem:
        if (auto it = FIcons.find(Command.Icon); it != FIcons.end()) Release(it->second->Sni);
        break;
    case TKind::DockXEmbedIcon:
        Dock(Command);
        break;
    case TKind::WithdrawXEmbedIcon:
        if (auto it = FDocked.find(Command.Docked); it != FDocked.end()) {
            Release(it->second);
            FDocked.erase(it);
        }
        break;
    case TKind::HideWindow:
        FGuard->Hide();
        break;
    case TKind::RestoreWindow:
        FGuard->Restore();
        break;
    case TKind::CheckStrandedLater:
        QTimer::singleShot(0, this, [this] { Run(FMachine.CheckStranded()); });
        break;
    case TKind::StartTimer:
    case TKind::StopTimer:
        Timer(Command);
        break;
    }
}

void TTrayDriver::Timer(const TTrayCommand& Command) {
    QTimer* timer = &FTrayGrace;
    if (Command.Timer == TTrayTimer::KeepLimit) {
        auto it = FIcons.find(Command.Icon);
        if (it == FIcons.end()) return;
        timer = &it->second->KeepLimit;
    }
    if (Command.Kind == TKind::StartTimer)
        timer->start();
    else
        timer->stop();
}

void TTrayDriver::MakeSniItem(std::uint32_t Icon) {
    auto it = FIcons.find(Icon);
    if (it == FIcons.end()) return;
    TIconState& state = *it->second;
    FWatch->NoteIconMade();
    state.Sni = std::make_unique<TStatusNotifierIcon>(state.Picture, state.Tip, this);
    connect(state.Sni.get(), &TStatusNotifierIcon::MouseMessage, this,
            [this, Icon](std::uint32_t msg, QPoint pos, Qt::KeyboardModifiers mods) {
                InIconEvent([&] { emit MouseMessage(Icon, msg, pos, mods); });
            });
    state.Sni->SetMenu(FMenu);
    // Hear of the new item as soon as the watcher lists it.
    FWatch->Refresh();
}

void TTrayDriver::Dock(const TTrayCommand& Command) {
    auto it = FIcons.find(Command.Icon);
    if (it == FIcons.end() || !FTray) return;
    std::unique_ptr<TXEmbedIcon> docked = FTray->Dock(it->second->Picture, it->second->Tip);
    // No tray after all (it went as the command was made): the machine hears
    // of the owner change next and places the icon again.
    if (!docked) return;
    const std::uint32_t icon = Command.Icon, id = Command.Docked;
    connect(docked.get(), &TXEmbedIcon::MouseMessage, this,
            [this, icon](std::uint32_t msg, QPoint pos, Qt::KeyboardModifiers mods) {
                InIconEvent([&] { emit MouseMessage(icon, msg, pos, mods); });
            });
    connect(docked.get(), &TXEmbedIcon::ShownChanged, this, [this, id](bool shown) {
        InIconEvent([&] { Run(FMachine.DockedShownChanged(id, shown)); });
    });
    connect(docked.get(), &TXEmbedIcon::HeldByProxy, this,
            [this, id] { InIconEvent([&] { Run(FMachine.DockedInProxy(id)); }); });
    FDocked[id] = std::move(docked);
}

template <typename F> void TTrayDriver::InIconEvent(F&& Handler) {
    ++FInIconEvent;
    Handler();
    --FInIconEvent;
}

template <typename T> void TTrayDriver::Release(std::unique_ptr<T>& Object) {
    if (!Object) return;
    Object->disconnect(this);
    if (FInIconEvent > 0) {
        // Still inside an event of an icon object (perhaps this one's): off
        // the screen now, gone once that event is over.
        Object->Withdraw();
        Object.release()->deleteLater();
    } else {
        Object.reset();
    }
}

} // namespace zorvik
