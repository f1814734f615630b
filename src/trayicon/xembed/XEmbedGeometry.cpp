// The docked icon's visibility rule and device-to-logical positions.
#include "trayicon/xembed/XEmbedGeometry.h"

#include <cmath>

namespace zorvik {

bool SlotShown(const TIconSlot& Slot) {
    if (!Slot.InTray || !Slot.Mapped || Slot.SeeThrough) return false;
    // Clipped to the screen: on one 1920 wide, a 22-pixel slot at x 1910 keeps 10 columns and
    // counts, at 1915 only 5 and does not.
    const QRect visible = Slot.Geometry & QRect(QPoint(0, 0), Slot.Screen);
    return Slot.Geometry.width() >= MinIconSide && Slot.Geometry.height() >= MinIconSide &&
           visible.width() >= MinIconSide && visible.height() >= MinIconSide;
}

QPoint DeviceToLogical(QPoint Device, const std::vector<TScreenScale>& Screens) {
    for (const TScreenScale& s : Screens) {
        const QPoint origin = s.Geometry.topLeft();
        const QRect device(origin, QSize(int(std::lround(s.Geometry.width() * s.Ratio)),
                                         int(std::lround(s.Geometry.height() * s.Ratio))));
        // The ratio is checked before it divides below. The first screen containing the point
        // wins.
        if (!device.contains(Device) || s.Ratio <= 0) continue;
        const QPoint offset = Device - origin;
        // Floor picks the logical pixel holding the device one: at ratio 2, offset 101 becomes 50.
        return origin +
               QPoint(int(std::floor(offset.x() / s.Ratio)), int(std::floor(offset.y() / s.Ratio)));
    }
    return Device;
}

// Each side is capped separately: 300x22 gives 256x22.
QRect PaintedPart(QSize Slot) {
    return QRect(QPoint(0, 0), Slot.boundedTo(QSize(MaxIconSide, MaxIconSide)));
}

} // namespace zorvik
