// Coarse tray activations turned into press, release and double-click messages.
#include "TrayActivation.h"

#include "NotificationArea.h"

namespace zorvik {

// Turns each activation into button messages by comparing it with the last one kept in FPhase,
// FButton and FTime. With an interval of 400, Primary at 0, 300 and 600 gives press and release,
// then double click and release, then nothing.
std::vector<std::uint32_t> TActivationTranslator::Translate(TActivation What, std::int64_t NowMs,
                                                            std::int64_t IntervalMs) {
    std::uint32_t down = WM_LBUTTONDOWN;
    if (What == TActivation::Context) down = WM_RBUTTONDOWN;
    if (What == TActivation::Secondary) down = WM_MBUTTONDOWN;
    // Each button's press, release and double-click messages are numbered in a row.
    const std::uint32_t up = down + 1;
    const std::uint32_t dblclk = down + 2;

    const bool follows =
        FPhase != TPhase::Idle && down == FButton && NowMs >= FTime && NowMs - FTime <= IntervalMs;
    if (What == TActivation::Double || (follows && FPhase == TPhase::Clicked)) {
        FPhase = TPhase::Doubled;
        FButton = down;
        FTime = NowMs;
        return {dblclk, up};
    }
    // FTime was moved on by the double click, so the interval counts from there.
    if (follows && FPhase == TPhase::Doubled) {
        FPhase = TPhase::Idle;
        return {};
    }
    FPhase = TPhase::Clicked;
    FButton = down;
    FTime = NowMs;
    return {down, up};
}

} // namespace zorvik
