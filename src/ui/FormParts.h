// Small helpers the program's windows share: Arial labels, labels sized to
// their captions, and centring.
#pragma once

#include <QColor>
#include <QLabel>
#include <QScreen>

#include "ui/ReadableColours.h"

#include <algorithm>

namespace zorvik {

// A label in Arial of the given pixel height, style and colour.
inline QLabel* MakeArialLabel(QWidget* parent, const char* name, const QString& caption,
                              const QRect& bounds, int pixels, const QColor& colour,
                              bool bold = false, bool italic = false) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
    // On a panel of the button face a label would take the button's text
    // colour and lose its own.
    label->setForegroundRole(QPalette::WindowText);
    SetDesignColour(label, QPalette::WindowText, colour);
    label->setGeometry(bounds);
    return label;
}

// A label that sizes itself to its caption; the height stays the design's.
inline void AutoSize(QLabel* label, int height = 15) {
    label->resize(label->sizeHint().width(), height);
}

// Top-left corner that centres a window of this size on its screen; never
// off the top or left edge.
inline QPoint CentredOnScreen(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return window.pos();
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    return {area.left() + std::max((area.width() - outer.width()) / 2, 0),
            area.top() + std::max((area.height() - outer.height()) / 2, 0)};
}

} // namespace zorvik
