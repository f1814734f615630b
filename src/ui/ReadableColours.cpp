// ReadableColours: the design's text colours on light and dark palettes.
#include "ui/ReadableColours.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace zorvik {

namespace {

// Kept on the control itself, so that a palette change needs no list of
// controls: whatever carries these properties follows.
constexpr const char* kDesignColour = "zorvikDesignColour";
constexpr const char* kDesignRole = "zorvikDesignRole";

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) {
    return RelativeLuminance(palette.color(QPalette::Window)) <
           RelativeLuminance(palette.color(QPalette::WindowText));
}

namespace {

// Judged in the 8 bits a channel has on screen: a theme's colours can come
// with finer ones (GTK's are fractions), which the screen rounds.
bool ReadsOnAll(const QColor& colour, std::initializer_list<QColor> grounds) {
    for (const QColor& ground : grounds)
        if (ContrastRatio(QColor(colour.rgb()), QColor(ground.rgb())) < kReadableContrast)
            return false;
    return true;
}

} // namespace

QColor LightenedToRead(const QColor& design, std::initializer_list<QColor> grounds) {
    if (ReadsOnAll(design, grounds)) return design;
    const QColor hsl = design.toHsl();
    // Lightness in whole steps of 1/255, each rounded to the screen's 8 bits
    // (QColor keeps 16, and the rounding can cost the last hundredth of the
    // ratio): the first that reads is the one nearest the design.
    for (int lightness = hsl.lightness() + 1; lightness <= 255; ++lightness) {
        const QColor lighter(QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).rgb());
        if (ReadsOnAll(lighter, grounds)) return lighter;
    }
    return QColor(255, 255, 255);
}

QColor GroundOf(const QWidget* widget) {
    const QPalette system = QApplication::palette(widget);
    const auto role = static_cast<QPalette::ColorRole>(widget->property(kDesignRole).toInt());
    // An edit box's text stands on its own base, a button's on its face;
    // a label's and a group box title's on whatever their parent fills with.
    if (role == QPalette::Text) return system.color(QPalette::Base);
    if (role == QPalette::ButtonText) return system.color(QPalette::Button);
    const QWidget* parent = widget->parentWidget();
    return system.color(parent ? parent->backgroundRole() : QPalette::Window);
}

QColor ShownDesignColour(const QWidget* widget) {
    const QColor design = widget->property(kDesignColour).value<QColor>();
    // On a light palette the design's colour, exactly: the window looks as
    // it always has.
    const QPalette system = QApplication::palette(widget);
    if (!IsDarkPalette(system)) return design;
    // A button's face changes with its state: the styles tint the default,
    // hovered or pressed button towards the highlight. Its text reads on
    // either.
    if (widget->property(kDesignRole).toInt() == QPalette::ButtonText)
        return LightenedToRead(design, {GroundOf(widget), system.color(QPalette::Highlight)});
    return LightenedToRead(design, {GroundOf(widget)});
}

namespace {

void ShowDesignColour(QWidget* widget) {
    const auto role = static_cast<QPalette::ColorRole>(widget->property(kDesignRole).toInt());
    const QColor shown = ShownDesignColour(widget);
    QPalette palette = widget->palette();
    palette.setColor(role, shown);
    widget->setPalette(palette);
}

} // namespace

void SetDesignColour(QWidget* widget, QPalette::ColorRole role, const QColor& design) {
    widget->setProperty(kDesignColour, design);
    widget->setProperty(kDesignRole, static_cast<int>(role));
    ShowDesignColour(widget);
}

void FollowDesignColours(QWidget* window) {
    if (window->property(kDesignColour).isValid()) ShowDesignColour(window);
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->property(kDesignColour).isValid()) ShowDesignColour(child);
}

} // namespace zorvik
