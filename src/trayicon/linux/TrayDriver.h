// TTrayDriver: the tray state machine (TrayMachine.h) bound to the real
// sides. It feeds the machine what the StatusNotifierItem watch (D-Bus), the
// XEmbed tray and our docked icon windows (X11) and its timers tell, and
// carries out the machine's commands: StatusNotifierItems through Qt's
// QSystemTrayIcon, windows docked into the XEmbed tray, the taskbar window
// hidden or restored. No decision is taken here.
#pragma once

#include "trayicon/TrayMachine.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class QMenu;
class QWidget;

namespace zorvik {

class TStatusNotifierIcon;
class TStatusNotifierWatch;
class TTrayWindowGuard;
class TXEmbedIcon;
class TXEmbedTray;

class TTrayDriver : public QObject {
    Q_OBJECT
public:
    // Watch tells whether a StatusNotifierItem host runs; by default the
    // session bus is watched. The driver takes it over.
    TTrayDriver(std::function<QWidget*()> TaskbarWindow, TStatusNotifierWatch* Watch,
                QObject* Parent);
    ~TTrayDriver() override;

    // The program's icons, by a number of the caller's choosing.
    void AddIcon(std::uint32_t Icon, const QIcon& Picture, const QString& Tip);
    void ChangeIcon(std::uint32_t Icon, const QIcon& Picture, const QString& Tip);
    void RemoveIcon(std::uint32_t Icon);
    // The menu a StatusNotifierItem host draws itself.
    void SetMenu(QMenu* Menu);

    // The user minimized: hidden to the tray only while an icon is shown.
    void HideWindow();
    void RestoreWindow();
    // Inside our own restore (which is no restore event of the application's).
    bool Restoring() const;
    // The program is ending: the tray never shows the window again.
    void Ending();

    // Is any icon of ours really on screen in a tray now? Docked icons are
    // asked of the X server first (their panel may have moved off the
    // screen, which tells our window nothing).
    bool IconShown();

signals:
    // A mouse message number (WM_LBUTTONDOWN ...) over an icon, with the
    // pointer in Qt's screen coordinates and the modifiers held. An icon
    // removed from its handler goes once the handler has returned.
    void MouseMessage(std::uint32_t Icon, std::uint32_t Message, QPoint GlobalPos,
                      Qt::KeyboardModifiers Modifiers);
    // Whenever an icon enters or leaves a tray (for tests and logs).
    void IconShownChanged(bool Shown);

private:
    struct TIconState {
        QIcon Picture;
        QString Tip;
        std::unique_ptr<TStatusNotifierIcon> Sni;
        QTimer KeepLimit;
    };

    TSniWatchState WatchState() const;
    // Tells the machine where each docked icon is now, asked of the server.
    void EvaluateDocked();
    // Carries out the commands in order; commands that inputs raise while it
    // runs are queued behind them.
    void Run(TTrayCommands Commands);
    void Execute(const TTrayCommand& Command);
    void MakeSniItem(std::uint32_t Icon);
    void Dock(const TTrayCommand& Command);
    void Timer(const TTrayCommand& Command);
    // Off the screen at once; the object goes now, or once the icon event
    // being handled is over.
    template <typename T> void Release(std::unique_ptr<T>& Object);
    // Runs an icon object's event, during which no icon object is deleted.
    template <typename F> void InIconEvent(F&& Handler);

    TTrayMachine machine_;
    TStatusNotifierWatch* watch_ = nullptr;
    TXEmbedTray* tray_ = nullptr;
    TTrayWindowGuard* guard_ = nullptr;
    QPointer<QMenu> menu_;
    std::map<std::uint32_t, std::unique_ptr<TIconState>> icons_;
    std::map<std::uint32_t, std::unique_ptr<TXEmbedIcon>> docked_;
    QTimer trayGrace_;
    std::deque<TTrayCommand> queue_;
    bool running_ = false;
    int inIconEvent_ = 0;
    bool lastShown_ = false;
};

} // namespace zorvik
