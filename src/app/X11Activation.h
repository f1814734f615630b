// X11Activation: a window brought to the front for a launch made elsewhere
// (another start's request), with the launcher's startup id.
#pragma once

class QString;
class QWidget;

namespace zorvik {

// On X11: asks the window manager to activate `window` at the time of the
// user's launch (the id's "_TIME<n>" part), which it weighs a request to
// take the focus against, and ends the launch's feedback (the startup
// notification's "remove" message for `startupId`). Nothing elsewhere.
void ActivateForLaunch(QWidget& window, const QString& startupId);

} // namespace zorvik
