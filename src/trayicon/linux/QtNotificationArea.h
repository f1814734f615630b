// TQtNotificationArea: the tray icon component's platform on Linux, as the
// component expects it of Windows: the notification area's requests, hidden
// windows and their messages, the taskbar window, pointer and key state, the
// application object and the end of a session. Where the icons go and when
// the window may hide is not decided here: the requests are handed to the
// tray driver (TrayDriver.h), which runs the tray's state machine against the
// desktop's StatusNotifierItem host (D-Bus) or XEmbed tray (X11).
//
// Unlike a Windows desktop, a Linux desktop may have no tray at all, or lose
// it while the program runs. So an icon is accepted even with no tray host
// and appears once one starts; a restarted host gets the icon again; and the
// taskbar window is hidden only while the icon can really be seen, so a
// minimized program is never left with no way back.
#pragma once

#include "trayicon/NotificationArea.h"
#include "trayicon/linux/QtTrayTypes.h"

#include <QObject>
#include <QPoint>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMenu;

namespace zorvik {

class TStatusNotifierWatch;
class TTrayDriver;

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
    const TIcon& ApplicationIcon() override { return applicationIcon_; }
    TNotifyEvent& ApplicationOnMinimize() override { return onMinimize_; }
    TNotifyEvent& ApplicationOnRestore() override { return onRestore_; }

    // Is any icon really on screen in a tray now?
    bool IconShown();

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
    using TKey = std::pair<HWND, std::uint32_t>;
    struct TEntry {
        TNotifyIconData Data{};
        std::uint32_t Icon = 0; // the driver's number for it
    };

    static QString Tip(const TNotifyIconData& Data);
    void Deliver(std::uint32_t Icon, std::uint32_t Message, QPoint GlobalPos,
                 Qt::KeyboardModifiers Modifiers);
    void Broadcast(std::uint32_t Msg, std::uint32_t WParam);

    TTrayApplicationLink link_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    TIcon applicationIcon_;
    TNotifyEvent onMinimize_;
    TNotifyEvent onRestore_;
    TTrayDriver* driver_ = nullptr;
    std::map<HWND, std::function<void(TMessage&)>> windows_;
    HWND nextWindow_ = 1;
    std::map<TKey, TEntry> entries_;
    std::uint32_t nextIcon_ = 1;
    bool sessionEnding_ = false;
    // Pointer and modifiers of the mouse message being delivered.
    std::optional<std::pair<QPoint, Qt::KeyboardModifiers>> currentInput_;
};

} // namespace zorvik
