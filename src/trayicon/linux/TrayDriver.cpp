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
    : QObject(Parent), watch_(Watch) {
    guard_ = new TTrayWindowGuard(std::move(TaskbarWindow), this);
    // A StatusNotifierItem host is asked for over the session bus, without
    // waiting for the answer; the machine hears of it once it is in.
    if (!watch_) {
        watch_ = new TStatusNotifierWatch(this);
        watch_->Start();
    } else {
        watch_->setParent(this);
    }
    connect(watch_, &TStatusNotifierWatch::Changed, this,
            [this] { Run(machine_.SniWatchChanged(WatchState())); });
    trayGrace_.setSingleShot(true);
    trayGrace_.setInterval(TTrayMachine::XEmbedTrayGraceMs);
    // Found by name, so that a test can wait for the grace to run out rather
    // than sleep past it. (A member: it leaves its parent's children before
    // the parent deletes them.)
    trayGrace_.setObjectName(QStringLiteral("XEmbedTrayGrace"));
    trayGrace_.setParent(this);
    connect(&trayGrace_, &QTimer::timeout, this,
            [this] { Run(machine_.TimerElapsed(TTrayTimer::XEmbedTrayGrace)); });

    // XEmbed exists only on X11; under Wayland (or any other platform) the
    // StatusNotifierItem host is the only tray.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) tray_ = TXEmbedTray::Create(this);
    if (tray_) {
        connect(tray_, &TXEmbedTray::OwnerChanged, this,
                [this] { Run(machine_.XEmbedOwnerChanged(tray_->Window(), tray_->ArgbVisual())); });
        connect(tray_, &TXEmbedTray::VisualChanged, this,
                [this] { Run(machine_.XEmbedVisualChanged(tray_->ArgbVisual())); });
    }
    Run(machine_.Start(WatchState(), tray_ ? tray_->Window() : 0, tray_ ? tray_->ArgbVisual() : 0));
}

TTrayDriver::~TTrayDriver() {
    machine_.Ending();
    docked_.clear();
    icons_.clear();
}

TSniWatchState TTrayDriver::WatchState() const {
    return {watch_->Settled(), watch_->BusReachable(), watch_->HostReady(), watch_->ItemShown()};
}

void TTrayDriver::AddIcon(std::uint32_t Icon, const QIcon& Picture, const QString& Tip) {
    auto state = std::make_unique<TIconState>();
    state->Picture = Picture;
    state->Tip = Tip;
    state->KeepLimit.setSingleShot(true);
    state->KeepLimit.setInterval(TTrayMachine::KeepLimitMs);
    connect(&state->KeepLimit, &QTimer::timeout, this,
            [this, Icon] { Run(machine_.TimerElapsed(TTrayTimer::KeepLimit, Icon)); });
    icons_[Icon] = std::move(state);
    Run(machine_.AddIcon(Icon));
}

void TTrayDriver::ChangeIcon(std::uint32_t Icon, const QIcon& Picture, const QString& Tip) {
    auto it = icons_.find(Icon);
    if (it == icons_.end()) return;
    TIconState& state = *it->second;
    state.Picture = Picture;
    state.Tip = Tip;
    for (auto& [id, docked] : docked_) {
        if (machine_.IconOfDocked(id) != Icon) continue;
        docked->SetTip(Tip);
        docked->SetIcon(Picture);
    }
    if (state.Sni) {
        state.Sni->SetIcon(Picture);
        state.Sni->SetTip(Tip);
    }
}

void TTrayDriver::RemoveIcon(std::uint32_t Icon) {
    Run(machine_.RemoveIcon(Icon));
    auto it = icons_.find(Icon);
    if (it == icons_.end()) return;
    Release(it->second->Sni);
    icons_.erase(it);
}

void TTrayDriver::SetMenu(QMenu* Menu) {
    menu_ = Menu;
    for (auto& [icon, state] : icons_)
        if (state->Sni) state->Sni->SetMenu(Menu);
}

void TTrayDriver::EvaluateDocked() {
    // A copy of the ids: what the machine does about one may withdraw another.
    std::vector<std::uint32_t> ids;
    for (const auto& [id, docked] : docked_)
        ids.push_back(id);
    for (std::uint32_t id : ids)
        if (auto it = docked_.find(id); it != docked_.end()) it->second->Evaluate();
}

bool TTrayDriver::IconShown() {
    EvaluateDocked();
    return machine_.Shown();
}

void TTrayDriver::HideWindow() {
    // Whether a docked icon is seen is asked of the X server now, not taken
    // from the last event: its panel may have moved off the screen since.
    EvaluateDocked();
    Run(machine_.HideWindow());
}

void TTrayDriver::RestoreWindow() {
    Run(machine_.RestoreWindow());
}

bool TTrayDriver::Restoring() const {
    return guard_->Restoring();
}

void TTrayDriver::Ending() {
    machine_.Ending();
}

void TTrayDriver::Run(TTrayCommands Commands) {
    queue_.insert(queue_.end(), Commands.begin(), Commands.end());
    if (running_) return;
    running_ = true;
    while (!queue_.empty()) {
        const TTrayCommand command = queue_.front();
        queue_.pop_front();
        Execute(command);
    }
    running_ = false;
    const bool shown = machine_.Shown();
    if (shown != lastShown_) {
        lastShown_ = shown;
        emit IconShownChanged(shown);
    }
}

void TTrayDriver::Execute(const TTrayCommand& Command) {
    switch (Command.Kind) {
    case TKind::MakeSniItem:
        MakeSniItem(Command.Icon);
        break;
    case TKind::WithdrawSniItem:
        if (auto it = icons_.find(Command.Icon); it != icons_.end()) Release(it->second->Sni);
        break;
    case TKind::DockXEmbedIcon:
        Dock(Command);
        break;
    case TKind::WithdrawXEmbedIcon:
        if (auto it = docked_.find(Command.Docked); it != docked_.end()) {
            Release(it->second);
            docked_.erase(it);
        }
        break;
    case TKind::HideWindow:
        guard_->Hide();
        break;
    case TKind::RestoreWindow:
        guard_->Restore();
        break;
    case TKind::CheckStrandedLater:
        QTimer::singleShot(0, this, [this] { Run(machine_.CheckStranded()); });
        break;
    case TKind::StartTimer:
    case TKind::StopTimer:
        Timer(Command);
        break;
    }
}

void TTrayDriver::Timer(const TTrayCommand& Command) {
    QTimer* timer = &trayGrace_;
    if (Command.Timer == TTrayTimer::KeepLimit) {
        auto it = icons_.find(Command.Icon);
        if (it == icons_.end()) return;
        timer = &it->second->KeepLimit;
    }
    if (Command.Kind == TKind::StartTimer)
        timer->start();
    else
        timer->stop();
}

void TTrayDriver::MakeSniItem(std::uint32_t Icon) {
    auto it = icons_.find(Icon);
    if (it == icons_.end()) return;
    TIconState& state = *it->second;
    watch_->NoteIconMade();
    state.Sni = std::make_unique<TStatusNotifierIcon>(state.Picture, state.Tip, this);
    connect(state.Sni.get(), &TStatusNotifierIcon::MouseMessage, this,
            [this, Icon](std::uint32_t msg, QPoint pos, Qt::KeyboardModifiers mods) {
                InIconEvent([&] { emit MouseMessage(Icon, msg, pos, mods); });
            });
    state.Sni->SetMenu(menu_);
    // Hear of the new item as soon as the watcher lists it.
    watch_->Refresh();
}

void TTrayDriver::Dock(const TTrayCommand& Command) {
    auto it = icons_.find(Command.Icon);
    if (it == icons_.end() || !tray_) return;
    std::unique_ptr<TXEmbedIcon> docked = tray_->Dock(it->second->Picture, it->second->Tip);
    // No tray after all (it went as the command was made): the machine hears
    // of the owner change next and places the icon again.
    if (!docked) return;
    const std::uint32_t icon = Command.Icon, id = Command.Docked;
    connect(docked.get(), &TXEmbedIcon::MouseMessage, this,
            [this, icon](std::uint32_t msg, QPoint pos, Qt::KeyboardModifiers mods) {
                InIconEvent([&] { emit MouseMessage(icon, msg, pos, mods); });
            });
    connect(docked.get(), &TXEmbedIcon::ShownChanged, this, [this, id](bool shown) {
        InIconEvent([&] { Run(machine_.DockedShownChanged(id, shown)); });
    });
    connect(docked.get(), &TXEmbedIcon::HeldByProxy, this,
            [this, id] { InIconEvent([&] { Run(machine_.DockedInProxy(id)); }); });
    docked_[id] = std::move(docked);
}

template <typename F> void TTrayDriver::InIconEvent(F&& Handler) {
    ++inIconEvent_;
    Handler();
    --inIconEvent_;
}

template <typename T> void TTrayDriver::Release(std::unique_ptr<T>& Object) {
    if (!Object) return;
    Object->disconnect(this);
    if (inIconEvent_ > 0) {
        // Still inside an event of an icon object (perhaps this one's): off
        // the screen now, gone once that event is over.
        Object->Withdraw();
        Object.release()->deleteLater();
    } else {
        Object.reset();
    }
}

} // namespace zorvik
