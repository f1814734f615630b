// TQtNotificationArea: the tray icon component's platform on Linux. Icons go
// to a StatusNotifierItem host over D-Bus (through Qt's QSystemTrayIcon, whose
// coarse activations are turned into the component's mouse messages) when the
// desktop runs one, as KDE Plasma, GNOME with AppIndicator, Xfce, waybar and
// every Wayland session do; else into an XEmbed system tray on X11 through our
// own docked window (raw presses, releases, double clicks and moves).
//
// Unlike a Windows desktop, a Linux desktop may have no tray at all, or lose
// it while the program runs. So an icon is accepted even with no tray host
// and appears once one starts; a restarted host gets the icon again; and the
// taskbar window is hidden only while the icon can really be seen, so a
// minimized program is never left with no way back.
#pragma once

#include "NotificationArea.h"
#include "QtTrayTypes.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMenu;

namespace zorvik {

class TStatusNotifierIcon;
class TStatusNotifierWatch;
class TTrayWindowGuard;
class TXEmbedIcon;
class TXEmbedTray;
struct TTrayWatches;

class TQtNotificationArea : public QObject, public TNotificationArea {
    Q_OBJECT
public:
    // Watch tells whether a StatusNotifierItem host runs; by default the
    // session bus is watched. The area takes it over.
    explicit TQtNotificationArea(TTrayApplicationLink Link, QObject* Parent = nullptr,
                                 TStatusNotifierWatch* Watch = nullptr);
    ~TQtNotificationArea() override;

    bool ShellNotifyIcon(std::uint32_t Message, const TNotifyIconData& Data) override;
    HWND AllocateHWnd(std::function<void(TMessage&)> Handler) override;
    void DeallocateHWnd(HWND Wnd) override;
    void ShowTaskbarWindow(std::int32_t CmdShow) override;
    bool IsTaskbarWindowVisible() override;
    TPoint GetCursorPos() override;
    std::int16_t GetKeyState(std::int32_t VirtKey) override;
    std::string ApplicationTitle() override;
    const TIcon& ApplicationIcon() override { return FApplicationIcon; }
    TNotifyEvent& ApplicationOnMinimize() override { return FOnMinimize; }
    TNotifyEvent& ApplicationOnRestore() override { return FOnRestore; }

    // Is any icon really on screen in a tray now?
    bool IconShown() const;

    // The menu a StatusNotifierItem host draws itself on a right press: such
    // a host shows the icon's menu without asking the program first, and is
    // the only one that can place it (a Wayland client cannot put a popup of
    // its own at the pointer with no window shown).
    void SetTrayMenu(QMenu* Menu);

    // Sends a message to a hidden window as the system would; returns its result.
    std::int32_t SendMessage(HWND Wnd, std::uint32_t Msg, std::uint32_t WParam,
                             std::uint32_t LParam);

    // The end of the user's session, as a log-off tells the hidden windows:
    // asked when the session manager asks the program to save its data, told
    // when the program then quits.
    void SessionEnding();
    void SessionEnded();

signals:
    // Emitted whenever an icon enters or leaves a tray (for tests and logs).
    void IconShownChanged(bool Shown);

private:
    struct TEntry;
    using TKey = std::pair<HWND, std::uint32_t>;

    void Apply(TEntry& Entry);
    // Puts the icon where it belongs now (TrayPlacement.h).
    void Place(TEntry& Entry);
    void PlaceAll();
    TTrayWatches Watches(const TEntry& Entry) const;
    void MakeSystemIcon(TEntry& Entry);
    void Dock(TEntry& Entry);
    // Take the entry's icons off the screen (all of them, the docked one, or
    // the StatusNotifierItem); the objects go now, or later when a mouse
    // message of theirs is still being delivered.
    void Discard(TEntry& Entry);
    void DiscardDocked(TEntry& Entry);
    void DiscardSystem(TEntry& Entry);
    template <typename T> void Release(std::unique_ptr<T>& Object);
    void OnTrayLost();
    void Deliver(const TKey& Key, std::uint32_t Message, QPoint GlobalPos,
                 Qt::KeyboardModifiers Modifiers);
    // Deliberate: the program removed an icon itself (not a tray that went).
    void AnnounceShown(bool Deliberate = false);
    void Broadcast(std::uint32_t Msg, std::uint32_t WParam);

    TTrayApplicationLink FLink;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    TIcon FApplicationIcon;
    TNotifyEvent FOnMinimize;
    TNotifyEvent FOnRestore;
    TXEmbedTray* FTray = nullptr;
    TStatusNotifierWatch* FWatch = nullptr;
    TTrayWindowGuard* FGuard = nullptr;
    QPointer<QMenu> FTrayMenu;
    std::map<HWND, std::function<void(TMessage&)>> FWindows;
    HWND FNextWindow = 1;
    std::map<TKey, std::unique_ptr<TEntry>> FEntries;
    // Running while an XEmbed tray is new: a StatusNotifierWatcher may follow.
    QTimer FTrayGrace;
    // Running while our item waits to be listed by the watcher.
    bool FLastShown = false;
    bool FSessionEnding = false;
    // Mouse messages being delivered (a handler may remove the icon).
    int FDelivering = 0;
    // Pointer and modifiers of the mouse message being delivered.
    std::optional<std::pair<QPoint, Qt::KeyboardModifiers>> FCurrentInput;
};

} // namespace zorvik
