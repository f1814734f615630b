// The Linux notification area: StatusNotifierItem icons through
// QSystemTrayIcon, XEmbed tray docking, hidden windows, the taskbar window and
// the application object's events.
#include "QtNotificationArea.h"

#include "StatusNotifierWatch.h"
#include "TrayActivation.h"
#include "TrayPlacement.h"
#include "XEmbedHost.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSystemTrayIcon>
#include <QTimer>

namespace zorvik {

struct TQtNotificationArea::TEntry {
    TNotifyIconData Data{};
    std::unique_ptr<TXEmbedIcon> Docked; // in an XEmbed tray
    // With a StatusNotifierItem host: the menu the host draws (declared
    // first, so that the icon that exports it goes before it), the icon, and
    // its activations turned into presses and releases.
    std::unique_ptr<QMenu> HostMenu;
    std::unique_ptr<QSystemTrayIcon> System;
    TActivationTranslator Activations;

    QString Tip() const {
        return (Data.uFlags & NIF_TIP) ? QString::fromUtf8(Data.szTip) : QString();
    }
};

namespace {
// Milliseconds on a clock that never goes back, for telling double clicks.
std::int64_t Now() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}
// Past this, a newly announced XEmbed tray is docked into although no
// StatusNotifierWatcher came with it.
constexpr int TrayGraceMs = 3000;
// Past this, an item the watcher never listed gives way to an XEmbed tray.
constexpr int ItemWaitMs = 10000;
// Off the screen at once, for an icon whose deletion has to wait.
void TakeOffScreen(TXEmbedIcon& Icon) {
    Icon.Withdraw();
}
void TakeOffScreen(QSystemTrayIcon& Icon) {
    Icon.hide();
}
void TakeOffScreen(QMenu& Menu) {
    Menu.hide();
}

} // namespace

TQtNotificationArea::TQtNotificationArea(TTrayApplicationLink Link, QObject* Parent,
                                         TStatusNotifierWatch* Watch)
    : QObject(Parent), FLink(std::move(Link)), FWatch(Watch) {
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

    // A StatusNotifierItem host is asked for over the session bus, without
    // waiting for the answer; the icon goes where it belongs once it is in.
    if (!FWatch) {
        FWatch = new TStatusNotifierWatch(this);
        FWatch->Start();
    } else {
        FWatch->setParent(this);
    }
    connect(FWatch, &TStatusNotifierWatch::Changed, this, [this] {
        // A watcher that went takes its failure along: the next one is tried.
        if (!FWatch->HostReady()) FSniGaveUp = false;
        if (FWatch->ItemShown()) FItemWait.stop();
        PlaceAll();
    });
    FTrayGrace.setSingleShot(true);
    FTrayGrace.setInterval(TrayGraceMs);
    connect(&FTrayGrace, &QTimer::timeout, this, &TQtNotificationArea::PlaceAll);
    FItemWait.setSingleShot(true);
    FItemWait.setInterval(ItemWaitMs);
    connect(&FItemWait, &QTimer::timeout, this, [this] {
        if (FWatch->ItemShown() || !FWatch->HostReady()) return;
        FSniGaveUp = true;
        PlaceAll();
    });

    // XEmbed exists only on X11; under Wayland (or any other platform) the
    // StatusNotifierItem host is the only tray.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) FHost = TXEmbedHost::Create(this);
    if (FHost) {
        connect(FHost, &TXEmbedHost::HostAppeared, this, [this] {
            // A desktop starting brings its StatusNotifierWatcher moments
            // after its XEmbed tray (GNOME on X11): give it that while.
            FTrayGrace.start();
            PlaceAll();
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
        Place(entry);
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
        Discard(*it->second);
        FEntries.erase(it);
        AnnounceShown(true);
        return true;
    default:
        return false;
    }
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

TTrayWatches TQtNotificationArea::Watches(const TEntry& Entry) const {
    TTrayWatches w;
    w.BusSettled = FWatch->Settled();
    w.BusReachable = FWatch->BusReachable();
    w.SniHost = FWatch->HostReady();
    w.SniItemListed = FWatch->ItemShown();
    w.SniGaveUp = FSniGaveUp;
    w.XEmbedTray = FHost && FHost->HasHost();
    w.XEmbedTrayNew = FTrayGrace.isActive();
    w.DockedShown = Entry.Docked && Entry.Docked->Shown();
    w.HiddenToTray = FHiddenToTray;
    return w;
}

void TQtNotificationArea::Place(TEntry& Entry) {
    const TTrayPlacement where = PlaceTrayIcon(Watches(Entry));
    if (!where.Sni) {
        // The host went, or there never was one: a fresh icon for the next one.
        DiscardSystem(Entry);
    } else if (!Entry.System) {
        MakeSystemIcon(Entry);
    }
    if (!where.Docked)
        DiscardDocked(Entry);
    else if (!Entry.Docked || Entry.Docked->Tray() != FHost->Tray())
        Dock(Entry); // none yet, or in a tray that has since given way to another
}

void TQtNotificationArea::PlaceAll() {
    for (auto& [key, entry] : FEntries)
        Place(*entry);
    AnnounceShown();
}

void TQtNotificationArea::MakeSystemIcon(TEntry& Entry) {
    Entry.System = std::make_unique<QSystemTrayIcon>(this);
    Entry.Activations = {};
    const TKey key{Entry.Data.hWnd, Entry.Data.uID};
    connect(Entry.System.get(), &QSystemTrayIcon::activated, this,
            [this, key](QSystemTrayIcon::ActivationReason reason) {
                auto it = FEntries.find(key);
                if (it == FEntries.end()) return;
                TActivation what;
                switch (reason) {
                case QSystemTrayIcon::Trigger:
                    what = TActivation::Primary;
                    break;
                case QSystemTrayIcon::DoubleClick:
                    what = TActivation::Double;
                    break;
                case QSystemTrayIcon::Context:
                    what = TActivation::Context;
                    break;
                case QSystemTrayIcon::MiddleClick:
                    what = TActivation::Secondary;
                    break;
                default:
                    return;
                }
                // SNI passes no pointer or keys: take them as they are now.
                const QPoint pos = QCursor::pos();
                const auto mods = QGuiApplication::queryKeyboardModifiers();
                const auto messages = it->second->Activations.Translate(
                    what, Now(), QApplication::doubleClickInterval());
                // A handler may remove the icon: each message looks it up
                // anew, and an icon removed meanwhile goes once this returns.
                ++FDelivering;
                for (std::uint32_t message : messages)
                    Deliver(key, message, pos, mods);
                --FDelivering;
            });
    MirrorTrayMenu(Entry);
    Apply(Entry);
    Entry.System->show();
    // Hear of the new item as soon as the watcher lists it.
    FWatch->Refresh();
    if (!FWatch->ItemShown()) FItemWait.start();
}

// The host gets its own menu holding the tray menu's entries: each icon's
// D-Bus menu lives and goes with it, and the tray menu itself stays an
// ordinary menu for the XEmbed tray.
void TQtNotificationArea::MirrorTrayMenu(TEntry& Entry) {
    if (!Entry.System || !FTrayMenu) return;
    if (!Entry.HostMenu) Entry.HostMenu = std::make_unique<QMenu>();
    for (QAction* action : Entry.HostMenu->actions())
        Entry.HostMenu->removeAction(action);
    Entry.HostMenu->addActions(FTrayMenu->actions());
    Entry.System->setContextMenu(Entry.HostMenu.get());
}

void TQtNotificationArea::SetTrayMenu(QMenu* Menu) {
    FTrayMenu = Menu;
    for (auto& [key, entry] : FEntries)
        MirrorTrayMenu(*entry);
}

void TQtNotificationArea::Dock(TEntry& Entry) {
    // A fresh window each time: one a departed host handed back is not reused.
    DiscardDocked(Entry);
    Entry.Docked = FHost->Dock(TQtIconImage::FromHandle(Entry.Data.hIcon), Entry.Tip());
    if (!Entry.Docked) return;
    const TKey key{Entry.Data.hWnd, Entry.Data.uID};
    connect(Entry.Docked.get(), &TXEmbedIcon::MouseMessage, this,
            [this, key](std::uint32_t msg, QPoint pos, Qt::KeyboardModifiers mods) {
                Deliver(key, msg, pos, mods);
            });
    connect(Entry.Docked.get(), &TXEmbedIcon::ShownChanged, this, [this] { AnnounceShown(); });
}

template <typename T> void TQtNotificationArea::Release(std::unique_ptr<T>& Object) {
    if (!Object) return;
    Object->disconnect(this);
    if (FDelivering > 0) {
        // Still inside one of its own events: off the screen now, gone once
        // that event is over.
        TakeOffScreen(*Object);
        Object.release()->deleteLater();
    } else {
        Object.reset();
    }
}

void TQtNotificationArea::Discard(TEntry& Entry) {
    DiscardDocked(Entry);
    DiscardSystem(Entry);
}

void TQtNotificationArea::DiscardDocked(TEntry& Entry) {
    Release(Entry.Docked);
}

void TQtNotificationArea::DiscardSystem(TEntry& Entry) {
    Release(Entry.System);
    Release(Entry.HostMenu);
}

void TQtNotificationArea::OnHostLost() {
    FTrayGrace.stop();
    for (auto& [key, entry] : FEntries)
        DiscardDocked(*entry);
    AnnounceShown();
}

bool TQtNotificationArea::IconShown() const {
    for (const auto& [key, entry] : FEntries)
        if ((entry->Docked && entry->Docked->Shown()) || (entry->System && FWatch->ItemShown()))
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
