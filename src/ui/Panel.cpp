// TPanel's painting: the two bevels and the border between them.
#include "ui/Panel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace zorvik {

TPanel::TPanel(QWidget* parent, Style style) : QWidget(parent), style_(style) {
    // Qt fills the background before paintEvent runs, so that draws only the bevels.
    setAutoFillBackground(true);
    // GroundOf reads this role from a label's parent to judge contrast, so it must match the fill.
    setBackgroundRole(style.WindowColour ? QPalette::Window : QPalette::Button);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect r = rect();
    // Each bevel drawn shrinks r, so the next lands inside it; None takes no room. With two
    // bevels, BevelWidth 1 and BorderWidth 2, the inner one starts 3 pixels in.
    auto drawBevel = [&](Bevel bevel) {
        if (bevel == Bevel::None) return;
        qDrawShadePanel(&painter, r, palette(), bevel == Bevel::Lowered, style_.BevelWidth);
        r.adjust(style_.BevelWidth, style_.BevelWidth, -style_.BevelWidth, -style_.BevelWidth);
    };
    drawBevel(style_.Outer);
    r.adjust(style_.BorderWidth, style_.BorderWidth, -style_.BorderWidth, -style_.BorderWidth);
    drawBevel(style_.Inner);
}

} // namespace zorvik
