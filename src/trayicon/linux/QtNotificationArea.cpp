// The Linux notification area: XEmbed tray docking, QSystemTrayIcon fallback,
// hidden windows, the taskbar window and the application object's events.
#include "QtNotificationArea.h"

#include "XEmbedHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QSystemTrayIcon>
#include <QTimer>

#include <type_traits>

namespace zorvik {

struct TQtNotificationArea::TEntry {
    TNotifyIconData Data{};
    std::unique_ptr<TXEmbedIcon> Docked;     // in an XEmbed tray
    std::unique_ptr<QSystemTrayIcon> System; // elsewhere

    QString Tip() const {
        return (Data.uFlags & NIF_TIP) ? QString::fromUtf8(Data.szTip) : QString();
    }
};

TQtNotificationArea::TQtNotificationArea(TTrayApplicationLink Link, QObject* Parent)
    : QObject(Parent), FLink(std::move(Link)) {
    FApplicationIcon.SetImage(std::make_shared<TQtIconImage>(FLink.Icon()));
    // The application may outlive this area, or be handed to a newer one:
    // what is bound there does nothing once this area is gone.
    const std::weak_ptr<bool> alive = FAlive;
    FLink.SetOnMinimize([this, alive] {
        if (alive.lock()) FLink.Run([this] { FOnMinimize(nullptr); });
    });
    FLink.SetOnRestore([this, alive] {
        // Our own SW_RESTORE un-minimizes the window too: that is the
        // component restoring, not the user, and raises nothing more.
        if (alive.lock() && !FChangingWindow) FLink.Run([this] { FOnRestore(nullptr); });
    });

    FHost = TXEmbedHost::Create(this);
    if (FHost) {
        connect(FHost, &TXEmbedHost::HostAppeared, this, [this] {
            for (auto& [key, entry] : FEntries)
                if (!entry->System) Dock(*entry);
            AnnounceShown();
        });
        connect(FHost, &TXEmbedHost::HostLost, this, &TQtNotificationArea::OnHostLost);
    }

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            &TQtNotificationArea::SessionEnding);
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this, [this] {
        FEnding = true;
        if (FSessionEnding) SessionEnded();
    });
}

void TQtNotificationArea::SessionEnding() {
    FSessionEnding = true;
    Broadcast(WM_QUERYENDSESSION, 0);
}

void TQtNotificationArea::SessionEnded() {
    Broadcast(WM_ENDSESSION, 1);
}

void TQtNotificationArea::Broadcast(std::uint32_t Msg, std::uint32_t WParam) {
    // A handler may release windows: walk a copy of the list.
    std::vector<HWND> windows;
    for (const auto& [wnd, handler] : FWindows)
        windows.push_back(wnd);
    for (HWND wnd : windows)
        SendMessage(wnd, Msg, WParam, 0);
}

TQtNotificationArea::~TQtNotificationArea() {
    FEnding = true;
    FEntries.clear();
}

bool TQtNotificationArea::ShellNotifyIcon(std::uint32_t Message, const TNotifyIconData& Data) {
    const TKey key{Data.hWnd, Data.uID};
    auto it = FEntries.find(key);
    switch (Message) {
    case NIM_ADD: {
        if (it != FEntries.end()) return false;
        auto& entry = *FEntries.emplace(key, std::make_unique<TEntry>()).first->second;
        entry.Data = Data;
        // With an XEmbed host running, dock now. Else the choice asks Qt
        // whether a StatusNotifier host runs, which may start a D-Bus session
        // bus: that waits until the event loop runs, after the main window
        // is up.
        if (FHost && !FHost->HasHost())
            QTimer::singleShot(0, this, [this, key] { Choose(key); });
        else
            Choose(key);
        return true;
    }
    case NIM_MODIFY:
        if (it == FEntries.end()) return false;
        it->second->Data = Data;
        Apply(*it->second);
        return true;
    case NIM_DELETE:
        if (it == FEntries.end()) return false;
        Discard(*it->second);
        FEntries.erase(it);
        AnnounceShown(true);
        return true;
    default:
        return false;
    }
}

void TQtNotificationArea::Choose(const TKey& Key) {
    auto it = FEntries.find(Key);
    if (it == FEntries.end() || it->second->Docked || it->second->System) return;
    TEntry& entry = *it->second;
    const TKey key = Key;
    // An XEmbed tray when one runs; a StatusNotifier host through Qt when
    // that is all there is; with neither, wait for an XEmbed host on X11.
    if (FHost && (FHost->HasHost() || !QSystemTrayIcon::isSystemTrayAvailable())) {
        Dock(entry);
    } else {
        entry.System = std::make_unique<QSystemTrayIcon>(this);
        connect(entry.System.get(), &QSystemTrayIcon::activated, this,
                [this, key](QSystemTrayIcon::ActivationReason reason) {
                    const QPoint pos = QCursor::pos();
                    const auto mods = QGuiApplication::queryKeyboardModifiers();
                    auto both = [&](std::uint32_t down) {
                        Deliver(key, down, pos, mods);
                        Deliver(key, down + 1, pos, mods);
                    };
                    switch (reason) {
                    case QSystemTrayIcon::Trigger:
                        both(WM_LBUTTONDOWN);
                        break;
                    case QSystemTrayIcon::DoubleClick:
                        Deliver(key, WM_LBUTTONDBLCLK, pos, mods);
                        break;
                    case QSystemTrayIcon::Context:
                        both(WM_RBUTTONDOWN);
                        break;
                    case QSystemTrayIcon::MiddleClick:
                        both(WM_MBUTTONDOWN);
                        break;
                    default:
                        break;
                    }
                });
        Apply(entry);
        entry.System->show();
    }
    AnnounceShown();
}

void TQtNotificationArea::Apply(TEntry& Entry) {
    const QIcon icon = TQtIconImage::FromHandle(Entry.Data.hIcon);
    if (Entry.Docked) {
        Entry.Docked->SetTip(Entry.Tip());
        Entry.Docked->SetIcon(icon);
    }
    if (Entry.System) {
        Entry.System->setIcon(icon);
        Entry.System->setToolTip(Entry.Tip());
    }
}

void TQtNotificationArea::Dock(TEntry& Entry) {
    // A fresh window each time: one a departed host handed back is not reused.
    Discard(Entry);
    Entry.Docked = FHost->Dock(TQtIconImage::FromHandle(Entry.Data.hIcon), Entry.Tip());
    if (!Entry.Docked) return;
    const TKey key{Entry.Data.hWnd, Entry.Data.uID};
    connect(Entry.Docked.get(), &TXEmbedIcon::MouseMessage, this,
            [this, key](std::uint32_t msg, QPoint pos, Qt::KeyboardModifiers mods) {
                Deliver(key, msg, pos, mods);
            });
    connect(Entry.Docked.get(), &TXEmbedIcon::ShownChanged, this, [this] { AnnounceShown(); });
}

void TQtNotificationArea::Discard(TEntry& Entry) {
    auto release = [this](auto& icon) {
        if (!icon) return;
        icon->disconnect(this);
        if (FDelivering > 0) {
            // Still inside one of its own events: off the screen now, gone
            // once that event is over.
            if constexpr (std::is_same_v<std::decay_t<decltype(*icon)>, TXEmbedIcon>)
                icon->Withdraw();
            else
                icon->hide();
            icon.release()->deleteLater();
        } else {
            icon.reset();
        }
    };
    release(Entry.Docked);
    release(Entry.System);
}

void TQtNotificationArea::OnHostLost() {
    for (auto& [key, entry] : FEntries)
        if (entry->Docked) Discard(*entry);
    AnnounceShown();
}

bool TQtNotificationArea::IconShown() const {
    for (const auto& [key, entry] : FEntries)
        if ((entry->Docked && entry->Docked->Shown()) ||
            (entry->System && entry->System->isVisible() &&
             QSystemTrayIcon::isSystemTrayAvailable()))
            return true;
    return false;
}

void TQtNotificationArea::AnnounceShown(bool Deliberate) {
    const bool shown = IconShown();
    if (!shown && FHiddenToTray && !FEnding) {
        if (Deliberate) {
            // The program removed its icon: when it goes on running, with
            // the window hidden and no icon left, bring the window back; when
            // it is ending (this runs no more), leave it hidden.
            QTimer::singleShot(0, this, [this] {
                if (!FEnding && FHiddenToTray && !IconShown()) ShowTaskbarWindow(SW_RESTORE);
            });
        } else {
            // The icon left the tray while it was the only way back: bring
            // the window back, as Restore would.
            ShowTaskbarWindow(SW_RESTORE);
        }
    }
    if (shown != FLastShown) {
        FLastShown = shown;
        emit IconShownChanged(shown);
    }
}

HWND TQtNotificationArea::AllocateHWnd(std::function<void(TMessage&)> Handler) {
    const HWND wnd = FNextWindow++;
    FWindows[wnd] = std::move(Handler);
    return wnd;
}

void TQtNotificationArea::DeallocateHWnd(HWND Wnd) {
    FWindows.erase(Wnd);
}

std::int32_t TQtNotificationArea::SendMessage(HWND Wnd, std::uint32_t Msg, std::uint32_t WParam,
                                              std::uint32_t LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    auto it = FWindows.find(Wnd);
    if (it != FWindows.end()) {
        // Copied: the handler may release its own window.
        auto handler = it->second;
        FLink.Run([&] { handler(m); });
    }
    return m.Result;
}

void TQtNotificationArea::Deliver(const TKey& Key, std::uint32_t Message, QPoint GlobalPos,
                                  Qt::KeyboardModifiers Modifiers) {
    auto it = FEntries.find(Key);
    if (it == FEntries.end()) return;
    const TNotifyIconData data = it->second->Data;
    if (!(data.uFlags & NIF_MESSAGE)) return;
    FCurrentInput.emplace(GlobalPos, Modifiers);
    ++FDelivering;
    SendMessage(data.hWnd, data.uCallbackMessage, data.uID, Message);
    --FDelivering;
    FCurrentInput.reset();
}

void TQtNotificationArea::ShowTaskbarWindow(std::int32_t CmdShow) {
    QWidget* w = FLink.TaskbarWindow();
    if (!w) return;
    if (CmdShow == SW_HIDE) {
        // Only while the icon can be seen: else the window stays an ordinary
        // minimized window with its taskbar entry.
        if (!IconShown()) return;
        FHiddenToTray = true;
        w->hide();
    } else if (CmdShow == SW_RESTORE) {
        FHiddenToTray = false;
        const QScopedValueRollback changing(FChangingWindow, true);
        if (w->windowState() & Qt::WindowMinimized)
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->activateWindow();
    }
}

bool TQtNotificationArea::IsTaskbarWindowVisible() {
    QWidget* w = FLink.TaskbarWindow();
    return w && w->isVisible();
}

TPoint TQtNotificationArea::GetCursorPos() {
    const QPoint p = FCurrentInput ? FCurrentInput->first : QCursor::pos();
    return {p.x(), p.y()};
}

std::int16_t TQtNotificationArea::GetKeyState(std::int32_t VirtKey) {
    const Qt::KeyboardModifiers mods =
        FCurrentInput ? FCurrentInput->second : QGuiApplication::queryKeyboardModifiers();
    Qt::KeyboardModifier wanted;
    switch (VirtKey) {
    case VK_SHIFT:
        wanted = Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        wanted = Qt::ControlModifier;
        break;
    case VK_MENU:
        wanted = Qt::AltModifier;
        break;
    default:
        return 0;
    }
    // Held keys read negative, as the component expects.
    return (mods & wanted) ? std::int16_t{-128} : std::int16_t{0};
}

std::string TQtNotificationArea::ApplicationTitle() {
    return FLink.Title().toStdString();
}

} // namespace zorvik
