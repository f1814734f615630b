// TActivationTranslator: the mouse messages the tray icon component expects
// from a real press and release, made from the coarse activations of an icon
// that reports no raw presses: Qt's QSystemTrayIcon, and through it a
// StatusNotifierItem host, which only calls Activate, SecondaryActivate,
// ContextMenu and Scroll.
#pragma once

#include <cstdint>
#include <vector>

namespace zorvik {

enum class TActivation {
    Primary,   // a left click (SNI Activate)
    Double,    // a left double click the host reported itself (Qt's XEmbed icon)
    Context,   // a right click (SNI ContextMenu)
    Secondary, // a middle click (SNI SecondaryActivate)
};

class TActivationTranslator {
public:
    // The messages for one activation at NowMs (a monotonic clock), given the
    // desktop's double-click interval. A click is a press and a release; a
    // second click of the same button within the interval is the double
    // click, as the system would report it: the double-click message, then
    // the release. Hosts that report a double click on top of its two clicks
    // (GTK's double-press event makes some call Activate a third time) would
    // otherwise start a new click: one more activation of the same button
    // within the interval of a double click is taken as that report.
    std::vector<std::uint32_t> Translate(TActivation What, std::int64_t NowMs,
                                         std::int64_t IntervalMs);

private:
    enum class TPhase { Idle, Clicked, Doubled };
    TPhase FPhase = TPhase::Idle;
    std::uint32_t FButton = 0; // the button's press message
    std::int64_t FTime = 0;
};

} // namespace zorvik
