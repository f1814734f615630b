// What the user can see of a docked icon, and where a pointer position of the
// X server lies in Qt's coordinates: pure functions of the X side (no X
// connection), so that they are tested as tables.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace zorvik {

// A slot smaller than this on either side shows nothing a user could find or
// click; a window hidden into it would be as good as stranded.
inline constexpr int MinIconSide = 8;
// The icon is drawn at most this large a side, whatever the tray makes its
// window: a 32767-pixel square once cost gigabytes and seconds of drawing
// for every resize. No panel's slot comes near it.
inline constexpr int MaxIconSide = 256;

// Where the icon is drawn in a slot of that size: the whole slot, or for a
// larger one its top left part of MaxIconSide a side, the part that a
// panel holding such a window shows (its middle would be off the panel).
QRect PaintedPart(QSize Slot);

struct TIconSlot {
    bool InTray = false; // our window's parent is a tray, not the root
    bool Mapped = false; // our window is mapped (whether its ancestors are or not)
    QRect Geometry;      // on the root window, in the X server's pixels
    QSize Screen;        // the root window's size now
    // The window holding it is see-through by design (_NET_WM_WINDOW_OPACITY
    // 0): a proxy's container, such as KDE's xembedsniproxy, which shows its
    // icons only through a StatusNotifierItem host.
    bool SeeThrough = false;
};

// The icon counts as shown while it sits in a tray, is mapped, has a slot of
// at least MinIconSide on each side, and that much of it is on the screen. An
// ancestor being unmapped does not count against it: a panel that hides
// itself (tint2 with autohide unmaps its window) comes back under the
// pointer, and the icon with it, so it is a real way back to the window. An
// icon in a see-through container is never shown, whatever its slot.
bool SlotShown(const TIconSlot& Slot);

// A screen as Qt places it: its logical geometry and its device pixel ratio.
struct TScreenScale {
    QRect Geometry;
    double Ratio = 1;
};

// The X server reports positions in device pixels; Qt places windows (and
// menus) in logical ones. Qt keeps each screen's top-left corner in device
// pixels and scales from it, so a point inside a screen's device rectangle is
// scaled about that corner. A point on no screen is left as it is.
QPoint DeviceToLogical(QPoint Device, const std::vector<TScreenScale>& Screens);

} // namespace zorvik
