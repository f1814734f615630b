// ReadableColours: the design's fixed text colours kept readable on a dark
// palette. The design chose pure blue, red, magenta, maroon and black for a
// light window; on a dark one they fall to 1.1-1.5:1 contrast. Each control
// that carries a design colour remembers it, and the colour it shows is
// worked out from the system's palette: the design's own on a light palette,
// the same hue lightened to a readable contrast on a dark one.
#pragma once

#include <QColor>
#include <QPalette>

#include <initializer_list>

class QWidget;

namespace zorvik {

// WCAG 2's relative luminance (0 black to 1 white) and the contrast ratio of
// two colours (1:1 to 21:1); text wants 4.5:1 at least.
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);
inline constexpr double kReadableContrast = 4.5;

// A dark palette draws light text on a dark window.
bool IsDarkPalette(const QPalette& palette);

// The design colour with its hue and saturation kept and its lightness raised
// by the least step that gives kReadableContrast against every one of
// `grounds` (white, if nothing lighter reaches it). A colour that already
// reads is returned as it is.
QColor LightenedToRead(const QColor& design, std::initializer_list<QColor> grounds);

// Gives `widget` the design colour `design` in the palette role `role` and
// shows it readable on what it stands on. Run FollowDesignColours again when
// the system's palette changes.
void SetDesignColour(QWidget* widget, QPalette::ColorRole role, const QColor& design);

// The colour `widget` should show for its design colour under the
// application's palette now, and what that colour stands on.
QColor ShownDesignColour(const QWidget* widget);
QColor GroundOf(const QWidget* widget);

// The design colours of `window` and every control in it worked out afresh
// from the application's palette.
void FollowDesignColours(QWidget* window);

} // namespace zorvik
