// TXEmbedHost: the X11 side of docking into a freedesktop system tray. It
// follows the tray host (the owner of _NET_SYSTEM_TRAY_S<screen>): its
// arrival (the MANAGER message on the root window), its departure (its
// window destroyed) and a new host taking the selection over; it docks icon
// windows (TXEmbedIcon) into the current host and hands each its own events.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>

struct xcb_connection_t;

namespace zorvik {

class TXEmbedHost;

// Which X button message a press or release is, double clicks included: a
// second press of the same button within the double-click interval is the
// double click, and a third starts over.
class TXButtonMessages {
public:
    // 0 for buttons that have no mouse message (the wheel).
    std::uint32_t Press(std::uint8_t Button, std::uint32_t Time, std::uint32_t Interval);
    static std::uint32_t Release(std::uint8_t Button);

private:
    std::uint8_t FLastButton = 0;
    std::uint32_t FLastTime = 0;
    bool FLastWasDouble = false;
};

// One icon window docked into a tray host. The host maps it (we ask for that
// with XEMBED_MAPPED and never map it ourselves); it counts as shown only
// while it sits inside a host, is viewable and has a size on screen.
class TXEmbedIcon : public QObject {
    Q_OBJECT
public:
    ~TXEmbedIcon() override;

    std::uint32_t Window() const { return FWindow; }
    // The tray window it was docked into.
    std::uint32_t Tray() const { return FTray; }
    void SetIcon(const QIcon& Icon);
    void SetTip(const QString& Tip);
    // Asks the X server now, not from the last event seen.
    bool Shown() const;
    // Takes the window off the screen at once (the object may go later).
    void Withdraw();

signals:
    // A mouse message number (WM_LBUTTONDOWN ...) with the pointer's screen
    // position and the modifiers held.
    void MouseMessage(std::uint32_t Message, QPoint GlobalPos, Qt::KeyboardModifiers Modifiers);
    void ShownChanged(bool Shown);

private:
    friend class TXEmbedHost;
    TXEmbedIcon(TXEmbedHost* Host, std::uint32_t ArgbVisual, std::uint8_t ArgbDepth);
    void HandleEvent(const void* Event);
    void RequestDock(std::uint32_t Time);
    void Evaluate();
    void Paint();
    void SetName();

    QPointer<TXEmbedHost> FHost;
    xcb_connection_t* FConnection;
    std::uint32_t FWindow = 0;
    std::uint32_t FTray = 0;
    std::uint32_t FColormap = 0;
    std::uint32_t FGc = 0;
    std::uint8_t FDepth = 0;
    bool FArgb = false;
    bool FDockRequested = false;
    bool FDestroyed = false;
    bool FShown = false;
    QIcon FIcon;
    QString FTip;
    TXButtonMessages FButtons;
    QTimer FTipTimer;
};

class TXEmbedHost : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Null when the program does not run on X11.
    static TXEmbedHost* Create(QObject* Parent);
    ~TXEmbedHost() override;

    bool HasHost() const { return FManager != 0; }
    // The tray's window (the selection owner), or 0.
    std::uint32_t Tray() const { return FManager; }
    // A new icon window, asked to dock into the current host; null without one.
    std::unique_ptr<TXEmbedIcon> Dock(const QIcon& Icon, const QString& Tip);

signals:
    // A host that was not the one before now owns the tray: dock again.
    void HostAppeared();
    void HostLost();

protected:
    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    friend class TXEmbedIcon;
    TXEmbedHost(QObject* Parent, xcb_connection_t* Connection, int ScreenNumber);
    std::uint32_t Atom(const char* Name);
    // Reads the selection owner and starts watching it, under a server grab so
    // that an owner dying in between cannot go unseen. True when it changed.
    bool FindManager();
    void ReadTrayVisual();
    void AddEventMask(std::uint32_t Window, std::uint32_t Mask);

    xcb_connection_t* FConnection;
    std::uint32_t FRoot = 0;
    std::uint16_t FScreenWidth = 0;
    std::uint16_t FScreenHeight = 0;
    std::uint32_t FSelection = 0;
    std::uint32_t FManagerAtom = 0;
    std::uint32_t FOpcode = 0;
    std::uint32_t FXEmbed = 0;
    std::uint32_t FXEmbedInfo = 0;
    std::uint32_t FTrayVisualAtom = 0;
    std::uint32_t FNetWmName = 0;
    std::uint32_t FUtf8String = 0;
    std::uint32_t FManager = 0;
    // The host's ARGB visual and its depth, when it offers one; else 0.
    std::uint32_t FArgbVisual = 0;
    std::uint8_t FArgbDepth = 0;
    std::map<std::uint32_t, TXEmbedIcon*> FIcons;
};

} // namespace zorvik
