// The docked tray window.
#include "TrayWidget.h"

#include "NotificationArea.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvik {

TTrayWidget::TTrayWidget() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    // A tray window must never keep the program alive once the main window
    // closes, nor take the keyboard focus.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_X11DoNotAcceptFocus, true);
    setAttribute(Qt::WA_AlwaysShowToolTips, true);
    setMouseTracking(true);
    setMinimumSize(22, 22);
    setGeometry(0, 0, 22, 22);
    setAutoFillBackground(true);
    winId(); // the tray host embeds the native window, so it must exist now
}

void TTrayWidget::SetIcon(const QIcon& Icon) {
    FIcon = Icon;
    update();
}

void TTrayWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int side = std::min(width(), height());
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    FIcon.paint(&p, square.adjusted(1, 1, -1, -1));
}

std::uint32_t TTrayWidget::FirstMessage(Qt::MouseButton Button) {
    switch (Button) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN;
    case Qt::RightButton:
        return WM_RBUTTONDOWN;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN;
    default:
        return 0;
    }
}

void TTrayWidget::Report(QMouseEvent* e, std::uint32_t Offset) {
    if (const std::uint32_t first = FirstMessage(e->button()))
        emit MouseMessage(first + Offset, e->globalPosition().toPoint(), e->modifiers());
}

void TTrayWidget::mousePressEvent(QMouseEvent* e) {
    Report(e, 0);
}

void TTrayWidget::mouseReleaseEvent(QMouseEvent* e) {
    Report(e, 1);
}

// Qt delivers a double click as press, release, double click, release: the
// second press is this event alone.
void TTrayWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    Report(e, 2);
}

void TTrayWidget::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMessage(WM_MOUSEMOVE, e->globalPosition().toPoint(), e->modifiers());
}

} // namespace zorvik
