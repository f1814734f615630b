// TClickSequence: the mouse messages the tray icon component expects (down,
// up, double click, as a Windows tray reports them), made from what either
// tray protocol gives:
// - an XEmbed tray passes the X server's own presses and releases to our icon
//   window, with server times;
// - a StatusNotifierItem host reports only whole clicks (Activate,
//   SecondaryActivate, ContextMenu), and through Qt sometimes a double click
//   it detected itself.
// One rule for both: a second press of the same button within the desktop's
// double-click interval is the double click, and the press after a double
// click starts over, so a double click reads down, up, double click, up.
// Times are milliseconds on a wrapping 32-bit clock (X server time wraps
// after 49 days; the difference of two times is still right).
#pragma once

#include "trayicon/NotificationArea.h"

#include <cstdint>
#include <vector>

namespace zorvik {

class TClickSequence {
public:
    // A real press: the button's down message, or its double-click message.
    std::uint32_t Press(TMouseButton Button, std::uint32_t TimeMs, std::uint32_t IntervalMs);
    static std::uint32_t Release(TMouseButton Button);
    // The mouse button of an X server's button number; false for the wheel
    // and the rest, which have no mouse message.
    static bool FromXButton(std::uint8_t Detail, TMouseButton& Button);

    // A click reported whole: its press and release. GTK hosts (waybar)
    // report a double click with one more Activate after its two clicks: one
    // more click of the same button within the interval of a double click is
    // taken as that report and adds nothing.
    std::vector<std::uint32_t> Click(TMouseButton Button, std::uint32_t TimeMs,
                                     std::uint32_t IntervalMs);
    // A double click the icon detected itself (Qt's own XEmbed icon): its
    // message and its release.
    std::vector<std::uint32_t> DoubleClick(TMouseButton Button, std::uint32_t TimeMs);

private:
    enum class TPhase { Idle, Pressed, Doubled };
    bool Follows(TMouseButton Button, std::uint32_t TimeMs, std::uint32_t IntervalMs) const;

    TPhase phase_ = TPhase::Idle;
    TMouseButton button_ = TMouseButton::mbLeft;
    std::uint32_t time_ = 0;
};

} // namespace zorvik
