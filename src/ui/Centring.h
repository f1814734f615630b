// CentreOnScreen: puts a window's outer frame, title bar and borders
// included, in the middle of its screen the first time it shows.
#pragma once

class QWidget;

namespace zorvik {

// Call before the window's first show. The window system adds the frame only
// once the window is mapped, so the window is placed from its client size
// first and centred again, frame and all, as soon as its frame is known.
void CentreOnScreen(QWidget& window);

} // namespace zorvik
