// The Linux notification area: XEmbed tray docking, QSystemTrayIcon fallback,
// hidden windows, the taskbar window and the application object's events.
#include "QtNotificationArea.h"

#include "TrayWidget.h"
#include "XEmbedHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace zorvik {

struct TQtNotificationArea::TEntry {
    TNotifyIconData Data{};
    std::unique_ptr<TTrayWidget> Widget; // in an XEmbed tray
    bool Embedded = false;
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
        if (alive.lock()) FLink.Run([this] { FOnRestore(nullptr); });
    });

    FHost = TXEmbedHost::Create(this);
    if (FHost) {
        connect(FHost, &TXEmbedHost::HostAppeared, this, [this] {
            for (auto& [key, entry] : FEntries)
                if (!entry->System) Dock(*entry);
        });
        connect(FHost, &TXEmbedHost::HostLost, this, &TQtNotificationArea::OnHostLost);
        connect(FHost, &TXEmbedHost::Embedded, this, &TQtNotificationArea::OnEmbedded);
    }

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            &TQtNotificationArea::SessionEnding);
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this, [this] {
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

TQtNotificationArea::~TQtNotificationArea() = default;

bool TQtNotificationArea::ShellNotifyIcon(std::uint32_t Message, const TNotifyIconData& Data) {
    const TKey key{Data.hWnd, Data.uID};
    auto it = FEntries.find(key);
    switch (Message) {
    case NIM_ADD: {
        if (it != FEntries.end()) return false;
        auto& entry = *FEntries.emplace(key, std::make_unique<TEntry>()).first->second;
        entry.Data = Data;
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
        return true;
    }
    case NIM_MODIFY:
        if (it == FEntries.end()) return false;
        it->second->Data = Data;
        Apply(*it->second);
        return true;
    case NIM_DELETE:
        if (it == FEntries.end()) return false;
        FEntries.erase(it);
        AnnounceShown();
        return true;
    default:
        return false;
    }
}

void TQtNotificationArea::Apply(TEntry& Entry) {
    const QIcon icon = TQtIconImage::FromHandle(Entry.Data.hIcon);
    if (Entry.Widget) {
        Entry.Widget->SetIcon(icon);
        Entry.Widget->setToolTip(Entry.Tip());
        // The tip names the window too, for screen readers and for finding it.
        Entry.Widget->setWindowTitle(Entry.Tip());
        Entry.Widget->setAccessibleName(Entry.Tip());
    }
    if (Entry.System) {
        Entry.System->setIcon(icon);
        Entry.System->setToolTip(Entry.Tip());
    }
}

void TQtNotificationArea::Dock(TEntry& Entry) {
    // A fresh window each time: one a departed host handed back is not reused.
    Entry.Embedded = false;
    Entry.Widget = std::make_unique<TTrayWidget>();
    const TKey key{Entry.Data.hWnd, Entry.Data.uID};
    connect(Entry.Widget.get(), &TTrayWidget::MouseMessage, this,
            [this, key](std::uint32_t msg, QPoint pos, Qt::KeyboardModifiers mods) {
                Deliver(key, msg, pos, mods);
            });
    Apply(Entry);
    FHost->RequestDock(static_cast<std::uint32_t>(Entry.Widget->winId()));
}

void TQtNotificationArea::OnEmbedded(std::uint32_t Window) {
    for (auto& [key, entry] : FEntries)
        if (entry->Widget && entry->Widget->winId() == Window && !entry->Embedded) {
            entry->Embedded = true;
            entry->Widget->show();
        }
    AnnounceShown();
}

void TQtNotificationArea::OnHostLost() {
    for (auto& [key, entry] : FEntries)
        if (entry->Widget) {
            entry->Widget.reset();
            entry->Embedded = false;
        }
    AnnounceShown();
}

bool TQtNotificationArea::IconShown() const {
    for (const auto& [key, entry] : FEntries)
        if (entry->Embedded || (entry->System && entry->System->isVisible() &&
                                QSystemTrayIcon::isSystemTrayAvailable()))
            return true;
    return false;
}

void TQtNotificationArea::AnnounceShown() {
    const bool shown = IconShown();
    if (!shown && FHiddenToTray) {
        // The icon left the tray while it was the only way back: bring the
        // window back, as Restore would.
        ShowTaskbarWindow(SW_RESTORE);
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
    SendMessage(data.hWnd, data.uCallbackMessage, data.uID, Message);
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
