// TXEmbedIcon: our icon window docked into an XEmbed tray (the XEmbed
// *client*). It asks the tray to dock it, with _XEMBED_INFO saying
// XEMBED_MAPPED so that the tray maps it (it never maps itself: trays that
// follow the protocol strictly show nothing otherwise), draws the program's
// icon to its full slot, turns the X server's presses into mouse messages,
// and says whether the user can see it (asked of the server at the moment).
#pragma once

#include "trayicon/linux/ClickSequence.h"
#include "trayicon/xembed/XEmbedTray.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>

#include <cstdint>

namespace zorvik {

struct TIconSlot;

class TXEmbedIcon : public QObject {
    Q_OBJECT
public:
    // A new icon window asking Tray to dock it (the tray's Dock makes it).
    TXEmbedIcon(TXEmbedTray* Tray, const QIcon& Icon, const QString& Tip);
    ~TXEmbedIcon() override;

    std::uint32_t Window() const { return window_; }
    // The tray window it was docked into, and the ARGB visual it was drawn
    // on (0 for the screen's own).
    std::uint32_t Tray() const { return trayWindow_; }
    std::uint32_t ArgbVisual() const { return argbVisual_; }
    void SetIcon(const QIcon& Icon);
    void SetTip(const QString& Tip);
    // Takes the window off the screen at once (the object may go later).
    void Withdraw();
    // Asks the X server where the window is now; tells ShownChanged (or
    // HeldByProxy) when that changed what the user can see.
    void Evaluate();

signals:
    // A mouse message number (WM_LBUTTONDOWN ...) with the pointer's position
    // in Qt's (logical) screen coordinates and the modifiers held.
    void MouseMessage(std::uint32_t Message, QPoint GlobalPos, Qt::KeyboardModifiers Modifiers);
    void ShownChanged(bool Shown);
    // The tray holds the icon in a see-through window of its own: it is a
    // proxy to a StatusNotifierItem host, not a tray anyone sees (told once).
    void HeldByProxy();

public:
    // The tray routes the X events of the icon's window here.
    void HandleEvent(const void* Event);

private:
    void CreateWindow();
    void HandleInput(const void* Event);
    void RequestDock(std::uint32_t Time);
    // Asks the server where the window is, in one round trip; false when the
    // window is gone.
    bool Query(TIconSlot& Slot, std::uint32_t& Parent) const;
    void Paint();
    void SetName();

    QPointer<TXEmbedTray> tray_;
    TXEmbedDisplay display_;
    std::uint32_t window_ = 0;
    std::uint32_t trayWindow_ = 0;
    std::uint32_t argbVisual_ = 0;
    std::uint32_t colormap_ = 0;
    std::uint32_t gc_ = 0;
    bool dockRequested_ = false;
    bool destroyed_ = false;
    bool shown_ = false;
    bool inProxy_ = false;
    QSize size_; // the slot's size as last seen
    QIcon icon_;
    QString tip_;
    TClickSequence clicks_;
    QTimer tipTimer_;
    // A tray's events are taken in a burst at a time: every event that
    // says where the window is, or that it needs drawing, delivered before
    // the loop comes round to these makes one question and one drawing.
    QTimer evaluateSoon_;
    QTimer paintSoon_;
};

} // namespace zorvik
