// The Linux notification area: StatusNotifierItem icons through
// QSystemTrayIcon, XEmbed tray docking, hidden windows, the taskbar window and
// the application object's events.
#include "QtNotificationArea.h"

#include "StatusNotifierIcon.h"
#include "StatusNotifierWatch.h"
#include "TrayPlacement.h"
#include "TrayWindowGuard.h"
#include "XEmbedIcon.h"
#include "XEmbedTray.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>

namespace zorvik {

struct TQtNotificationArea::TEntry {
    TNotifyIconData Data{};
    std::unique_ptr<TXEmbedIcon> Docked; // in an XEmbed tray
    // A docked icon on its way out (its tray gave way to another, or the
    // tray's visual changed): it stays until its replacement is shown.
    std::unique_ptr<TXEmbedIcon> Leaving;
    std::unique_ptr<TStatusNotifierIcon> System; // with a StatusNotifierItem host

    QString Tip() const {
        return (Data.uFlags & NIF_TIP) ? QString::fromUtf8(Data.szTip) : QString();
    }
};

namespace {
// Past this, a newly announced XEmbed tray is docked into although no
// StatusNotifierWatcher came with it.
constexpr int TrayGraceMs = 3000;
} // namespace

TQtNotificationArea::TQtNotificationArea(TTrayApplicationLink Link, QObject* Parent,
                                         TStatusNotifierWatch* Watch)
    : QObject(Parent), FLink(std::move(Link)), FWatch(Watch) {
    FApplicationIcon.SetImage(std::make_shared<TQtIconImage>(FLink.Icon()));
    FGuard = new TTrayWindowGuard(
        FLink.TaskbarWindow, [this] { return IconShown(); }, this);
    // The application may outlive this area, or be handed to a newer one:
    // what is bound there does nothing once this area is gone.
    const std::weak_ptr<bool> alive = FAlive;
    FLink.SetOnMinimize([this, alive] {
        if (alive.lock()) FLink.Run([this] { FOnMinimize(nullptr); });
    });
    FLink.SetOnRestore([this, alive] {
        // Our own SW_RESTORE un-minimizes the window too: that is the
        // component restoring, not the user, and raises nothing more.
        if (alive.lock() && !FGuard->Restoring()) FLink.Run([this] { FOnRestore(nullptr); });
    });

    // A StatusNotifierItem host is asked for over the session bus, without
    // waiting for the answer; the icon goes where it belongs once it is in.
    if (!FWatch) {
        FWatch = new TStatusNotifierWatch(this);
        FWatch->Start();
    } else {
        FWatch->setParent(this);
    }
    connect(FWatch, &TStatusNotifierWatch::Changed, this, [this] { PlaceAll(); });
    FTrayGrace.setSingleShot(true);
    FTrayGrace.setInterval(TrayGraceMs);
    connect(&FTrayGrace, &QTimer::timeout, this, &TQtNotificationArea::PlaceAll);

    // XEmbed exists only on X11; under Wayland (or any other platform) the
    // StatusNotifierItem host is the only tray.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) FTray = TXEmbedTray::Create(this);
    if (FTray) {
        connect(FTray, &TXEmbedTray::TrayAppeared, this, [this] {
            // A desktop starting brings its StatusNotifierWatcher moments
            // after its XEmbed tray (GNOME on X11): give it that while.
            FTrayGrace.start();
            PlaceAll();
        });
        connect(FTray, &TXEmbedTray::TrayLost, this, &TQtNotificationArea::OnTrayLost);
        connect(FTray, &TXEmbedTray::VisualChanged, this, &TQtNotificationArea::PlaceAll);
    }

    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            &TQtNotificationArea::SessionEnding);
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this, [this] {
        FGuard->SetEnding();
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
    FGuard->SetEnding();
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
    for (auto* docked : {Entry.Docked.get(), Entry.Leaving.get()}) {
        if (!docked) continue;
        docked->SetTip(Entry.Tip());
        docked->SetIcon(icon);
    }
    if (Entry.System) {
        Entry.System->SetIcon(icon);
        Entry.System->SetTip(Entry.Tip());
    }
}

TTrayWatches TQtNotificationArea::Watches(const TEntry& Entry) const {
    TTrayWatches w;
    w.BusSettled = FWatch->Settled();
    w.BusReachable = FWatch->BusReachable();
    w.SniHost = FWatch->HostReady();
    w.SniItemListed = FWatch->ItemShown();
    w.XEmbedTray = FTray && FTray->HasTray();
    w.XEmbedTrayNew = FTrayGrace.isActive();
    w.DockedShown = Entry.Docked && Entry.Docked->Shown();
    w.HiddenToTray = FGuard->HiddenToTray();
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
    if (!where.Docked) {
        DiscardDocked(Entry);
        return;
    }
    const bool stale = Entry.Docked && (Entry.Docked->Tray() != FTray->Window() ||
                                        Entry.Docked->ArgbVisual() != FTray->ArgbVisual());
    if (!Entry.Docked || stale) Dock(Entry);
}

void TQtNotificationArea::PlaceAll() {
    for (auto& [key, entry] : FEntries)
        Place(*entry);
    AnnounceShown();
}

void TQtNotificationArea::MakeSystemIcon(TEntry& Entry) {
    FWatch->NoteIconMade();
    Entry.System = std::make_unique<TStatusNotifierIcon>(TQtIconImage::FromHandle(Entry.Data.hIcon),
                                                         Entry.Tip(), this);
    const TKey key{Entry.Data.hWnd, Entry.Data.uID};
    connect(Entry.System.get(), &TStatusNotifierIcon::MouseMessage, this,
            [this, key](std::uint32_t msg, QPoint pos, Qt::KeyboardModifiers mods) {
                Deliver(key, msg, pos, mods);
            });
    Entry.System->SetMenu(FTrayMenu);
    // Hear of the new item as soon as the watcher lists it.
    FWatch->Refresh();
}

void TQtNotificationArea::SetTrayMenu(QMenu* Menu) {
    FTrayMenu = Menu;
    for (auto& [key, entry] : FEntries)
        if (entry->System) entry->System->SetMenu(Menu);
}

void TQtNotificationArea::Dock(TEntry& Entry) {
    // A fresh window each time: one a departed tray handed back is not
    // reused. The one it replaces stays while the window is hidden into it,
    // until the new one shows.
    Release(Entry.Leaving);
    if (Entry.Docked && FGuard->HiddenToTray() && Entry.Docked->Shown())
        Entry.Leaving = std::move(Entry.Docked);
    DiscardDocked(Entry);
    Entry.Docked = FTray->Dock(TQtIconImage::FromHandle(Entry.Data.hIcon), Entry.Tip());
    if (!Entry.Docked) return;
    const TKey key{Entry.Data.hWnd, Entry.Data.uID};
    connect(Entry.Docked.get(), &TXEmbedIcon::MouseMessage, this,
            [this, key](std::uint32_t msg, QPoint pos, Qt::KeyboardModifiers mods) {
                Deliver(key, msg, pos, mods);
            });
    connect(Entry.Docked.get(), &TXEmbedIcon::ShownChanged, this, [this, key](bool shown) {
        auto it = FEntries.find(key);
        if (shown && it != FEntries.end()) Release(it->second->Leaving);
        AnnounceShown();
    });
}

template <typename T> void TQtNotificationArea::Release(std::unique_ptr<T>& Object) {
    if (!Object) return;
    Object->disconnect(this);
    if (FDelivering > 0) {
        // Still inside one of its own events: off the screen now, gone once
        // that event is over.
        Object->Withdraw();
        Object.release()->deleteLater();
    } else {
        Object.reset();
    }
}

void TQtNotificationArea::Discard(TEntry& Entry) {
    Release(Entry.Leaving);
    DiscardDocked(Entry);
    DiscardSystem(Entry);
}

void TQtNotificationArea::DiscardDocked(TEntry& Entry) {
    Release(Entry.Docked);
}

void TQtNotificationArea::DiscardSystem(TEntry& Entry) {
    Release(Entry.System);
}

void TQtNotificationArea::OnTrayLost() {
    FTrayGrace.stop();
    for (auto& [key, entry] : FEntries) {
        Release(entry->Leaving);
        DiscardDocked(*entry);
    }
    AnnounceShown();
}

bool TQtNotificationArea::IconShown() const {
    for (const auto& [key, entry] : FEntries)
        if ((entry->Docked && entry->Docked->Shown()) ||
            (entry->Leaving && entry->Leaving->Shown()) || (entry->System && FWatch->ItemShown()))
            return true;
    return false;
}

void TQtNotificationArea::AnnounceShown(bool Deliberate) {
    FGuard->IconsChanged(Deliberate);
    const bool shown = IconShown();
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
    if (CmdShow == SW_HIDE)
        FGuard->Hide();
    else if (CmdShow == SW_RESTORE)
        FGuard->Restore();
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
