// Presses and reported clicks turned into down, up and double-click messages.
#include "trayicon/linux/ClickSequence.h"

namespace zorvik {

namespace {
// The base of the message arithmetic below: in the Windows numbering each button's up message is
// its down message plus 1 and its double click plus 2.
std::uint32_t DownMessage(TMouseButton Button) {
    switch (Button) {
    case TMouseButton::mbRight:
        return WM_RBUTTONDOWN;
    case TMouseButton::mbMiddle:
        return WM_MBUTTONDOWN;
    default:
        return WM_LBUTTONDOWN;
    }
}
} // namespace

bool TClickSequence::Follows(TMouseButton Button, std::uint32_t TimeMs,
                             std::uint32_t IntervalMs) const {
    // A clock that went back wraps to a huge difference: a new click.
    return phase_ != TPhase::Idle && Button == button_ && TimeMs - time_ <= IntervalMs;
}

std::uint32_t TClickSequence::Press(TMouseButton Button, std::uint32_t TimeMs,
                                    std::uint32_t IntervalMs) {
    // Decided before the fields are overwritten, since Follows compares with the previous press.
    // Only Pressed can double: with an interval of 400, left presses at 1000, 1200 and 1400 read
    // down, double click, down.
    const bool dbl = phase_ == TPhase::Pressed && Follows(Button, TimeMs, IntervalMs);
    phase_ = dbl ? TPhase::Doubled : TPhase::Pressed;
    button_ = Button;
    time_ = TimeMs;
    return DownMessage(Button) + (dbl ? 2 : 0);
}

std::uint32_t TClickSequence::Release(TMouseButton Button) {
    return DownMessage(Button) + 1;
}

// On false, Button is left unwritten.
bool TClickSequence::FromXButton(std::uint8_t Detail, TMouseButton& Button) {
    switch (Detail) {
    case 1:
        Button = TMouseButton::mbLeft;
        return true;
    case 2:
        Button = TMouseButton::mbMiddle;
        return true;
    case 3:
        Button = TMouseButton::mbRight;
        return true;
    default:
        return false;
    }
}

std::vector<std::uint32_t> TClickSequence::Click(TMouseButton Button, std::uint32_t TimeMs,
                                                 std::uint32_t IntervalMs) {
    // With an interval of 400, clicks at 1000 and 1200 end in Doubled, and one at 1210 returns
    // nothing. Idle then makes a further click start afresh, however soon.
    if (phase_ == TPhase::Doubled && Follows(Button, TimeMs, IntervalMs)) {
        phase_ = TPhase::Idle;
        return {};
    }
    return {Press(Button, TimeMs, IntervalMs), Release(Button)};
}

std::vector<std::uint32_t> TClickSequence::DoubleClick(TMouseButton Button, std::uint32_t TimeMs) {
    // Doubled, so that a Click soon after is swallowed and a Press reads as a plain down.
    phase_ = TPhase::Doubled;
    button_ = Button;
    time_ = TimeMs;
    return {DownMessage(Button) + 2, Release(Button)};
}

} // namespace zorvik
