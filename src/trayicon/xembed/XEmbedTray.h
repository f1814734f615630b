// TXEmbedTray: the freedesktop system tray on X11, seen from our side. The
// tray (the XEmbed *host*: a panel's notification area) owns the selection
// _NET_SYSTEM_TRAY_S<screen>; this follows it as it arrives (its MANAGER
// message on the root window), goes (its window destroyed) or gives way to
// another, follows the visual it offers in _NET_SYSTEM_TRAY_VISUAL (a
// compositor starting or stopping changes it), and routes the X events of our
// icon windows (TXEmbedIcon, the XEmbed *clients*) to them.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QObject>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

struct xcb_connection_t;

namespace zorvik {

class TXEmbedIcon;
struct TPixelFormat;

// What an icon window needs of the display: fixed for the program's run.
struct TXEmbedDisplay {
    xcb_connection_t* Connection = nullptr;
    std::uint32_t Root = 0;
    std::uint32_t RootVisual = 0;
    std::uint8_t RootDepth = 0;
    std::uint32_t Opcode = 0; // _NET_SYSTEM_TRAY_OPCODE
    std::uint32_t XEmbed = 0; // _XEMBED
    std::uint32_t XEmbedInfo = 0;
    std::uint32_t NetWmName = 0;
    std::uint32_t Utf8String = 0;
    std::uint32_t NetWmWindowOpacity = 0;
    // The server's pixel layout for a depth and visual of the chosen screen.
    TPixelFormat Format(std::uint8_t Depth, std::uint32_t Visual) const;
};

class TXEmbedTray : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Null when the program does not run on X11.
    static TXEmbedTray* Create(QObject* Parent);
    ~TXEmbedTray() override;

    bool HasTray() const { return tray_ != 0; }
    // The tray's window (the selection owner), or 0.
    std::uint32_t Window() const { return tray_; }
    // The tray's 32-bit ARGB visual, when it offers one; else 0.
    std::uint32_t ArgbVisual() const { return argbVisual_; }
    // A new icon window, asked to dock into the current tray; null without one.
    std::unique_ptr<TXEmbedIcon> Dock(const QIcon& Icon, const QString& Tip);
    // The icon windows alive, docked or asking to be (for tests and logs).
    std::size_t IconCount() const { return icons_.size(); }
    const TXEmbedDisplay& Display() const { return display_; }

signals:
    // The selection's owner changed: a tray came, went, or gave way to
    // another (or to none, when the one that announced itself died before
    // it was read).
    void OwnerChanged();
    // The tray now offers another visual: icons drawn on the old one are to
    // be made anew (a window's visual cannot change).
    void VisualChanged();

protected:
    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    TXEmbedTray(QObject* Parent, xcb_connection_t* Connection, int ScreenNumber);
    // Each name's atom into its place (0 for one the server did not give).
    void InternAtoms(std::initializer_list<std::pair<const char*, std::uint32_t*>> Atoms);
    // Reads the selection owner and starts watching it, under a server grab so
    // that an owner dying in between cannot go unseen. True when it changed.
    bool FindTray();
    // True when the visual changed.
    bool ReadTrayVisual();
    void AddEventMask(std::uint32_t Window, std::uint32_t Mask);
    bool Route(const void* Event);

    TXEmbedDisplay display_;
    std::uint32_t selection_ = 0;
    std::uint32_t managerAtom_ = 0;
    std::uint32_t trayVisualAtom_ = 0;
    std::uint32_t tray_ = 0;
    std::uint32_t argbVisual_ = 0;
    std::map<std::uint32_t, TXEmbedIcon*> icons_;
};

} // namespace zorvik
