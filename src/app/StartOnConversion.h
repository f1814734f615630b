// StartOnConversion: the main window brought to a conversion the way its
// user would bring it there, through the window's own controls; at start,
// or when another start hands its request over.
#pragma once

#include "app/StartOptions.h"

#include <QVariantMap>

#include <optional>

namespace zorvik::ConvTbl1 {
class TfrmMain;
}

namespace zorvik {

// Chooses the class from the Convert menu, selects the source and the
// destination and, with a value, types it into the input box and presses
// Calc: every step runs the command the user's own step runs, so the boxes
// show the window's digits and a value Calc refuses brings its error box.
void StartOnConversion(ConvTbl1::TfrmMain& window, const TStartConversion& conversion);

// Another start's request to the running window: the window to the front
// (with the desktop's token in `platformData`), then on the conversion.
void TakeWindowRequest(ConvTbl1::TfrmMain& window,
                       const std::optional<TStartConversion>& conversion,
                       const QVariantMap& platformData);

} // namespace zorvik
