// TXEmbedIcon: our icon window docked into an XEmbed tray (the XEmbed
// *client*). It asks the tray to dock it, with _XEMBED_INFO saying
// XEMBED_MAPPED so that the tray maps it (it never maps itself: trays that
// follow the protocol strictly show nothing otherwise), draws the program's
// icon to its full slot, turns the X server's presses into mouse messages,
// and says whether the user can see it (asked of the server at the moment).
#pragma once

#include "ClickSequence.h"
#include "XEmbedTray.h"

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
    ~TXEmbedIcon() override;

    std::uint32_t Window() const { return FWindow; }
    // The tray window it was docked into, and the ARGB visual it was drawn
    // on (0 for the screen's own).
    std::uint32_t Tray() const { return FTrayWindow; }
    std::uint32_t ArgbVisual() const { return FArgbVisual; }
    void SetIcon(const QIcon& Icon);
    void SetTip(const QString& Tip);
    // Asks the X server now, not from the last event seen.
    bool Shown() const;
    // Takes the window off the screen at once (the object may go later).
    void Withdraw();

signals:
    // A mouse message number (WM_LBUTTONDOWN ...) with the pointer's position
    // in Qt's (logical) screen coordinates and the modifiers held.
    void MouseMessage(std::uint32_t Message, QPoint GlobalPos, Qt::KeyboardModifiers Modifiers);
    void ShownChanged(bool Shown);

private:
    friend class TXEmbedTray;
    TXEmbedIcon(TXEmbedTray* Tray, const QIcon& Icon, const QString& Tip);
    void CreateWindow();
    void HandleEvent(const void* Event);
    void HandleInput(const void* Event);
    void RequestDock(std::uint32_t Time);
    // Asks the server where the window is, in one round trip; false when the
    // window is gone.
    bool Query(TIconSlot& Slot, std::uint32_t& Parent) const;
    void Evaluate();
    void Paint();
    void SetName();

    QPointer<TXEmbedTray> FTray;
    TXEmbedDisplay FDisplay;
    std::uint32_t FWindow = 0;
    std::uint32_t FTrayWindow = 0;
    std::uint32_t FArgbVisual = 0;
    std::uint32_t FColormap = 0;
    std::uint32_t FGc = 0;
    bool FDockRequested = false;
    bool FDestroyed = false;
    bool FShown = false;
    QSize FSize; // the slot's size as last seen
    QIcon FIcon;
    QString FTip;
    TClickSequence FClicks;
    QTimer FTipTimer;
};

} // namespace zorvik
