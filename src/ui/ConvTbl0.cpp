// ConvTbl0: the splash window's design and its paint-before-wait.
#include "ui/ConvTbl0.h"

#include "ui/FormParts.h"
#include "ui/Logo.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace zorvik::ConvTbl0 {

TfrmSplash* frmSplash = nullptr;

QFont TfrmSplash::Face() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    return font;
}

TfrmSplash::TfrmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Please Wait...."));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    setFont(font);
    setFixedSize(322, 140);

    pnlSplash = new TPanel(this, {TPanel::Bevel::Raised, TPanel::Bevel::Raised, 2, 1, false});
    pnlSplash->setObjectName(QStringLiteral("pnlSplash"));
    pnlSplash->setGeometry(rect());
    pnlSplash->setAccessibleName(QStringLiteral("Zorvik is starting"));
    Image2 = MakeLogo(pnlSplash, "Image2", QRect(23, 17, 82, 33));
    lblName1 = MakeArialLabel(pnlSplash, "lblName1", QStringLiteral("Zorvik"),
                              QRect(122, 26, 0, 19), 16, QColor(0, 0, 255), true);
    lblName1->resize(lblName1->sizeHint().width(), 19);
    lblVersion = MakeArialLabel(pnlSplash, "lblVersion",
                                QStringLiteral("Version 0.8  Release 1    1998.  12.  10"),
                                QRect(35, 66, 251, 17), 15, QColor(255, 0, 255));
    lblPleaseWait =
        MakeArialLabel(pnlSplash, "lblPleaseWait", QStringLiteral("Please Wait ......."),
                       QRect(106, 96, 111, 17), 15, QColor(255, 0, 255));

    // Liberation Sans, hinted to whole pixels, sets these two captions a few
    // pixels wider than the design's sizes allow; widen them, never cut them.
    for (QLabel* label : {lblVersion, lblPleaseWait})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    move(CentredOnScreen(*this));
}

// A new theme while the splash shows: its design colours follow.
void TfrmSplash::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        FollowDesignColours(this);
    QWidget::changeEvent(event);
}

bool WaitUntilExposed(QWindow* window, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Wakes the wait below at the deadline when no event comes at all.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(timeoutMs);
    // Sleeps until the window system sends something, never spinning.
    while (window && !window->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return window && window->isExposed();
}

void TfrmSplash::ShowPainted() {
    show();
    raise();
    // The window system must have mapped the window before a paint reaches
    // the screen; wait for that (bounded, in case it never comes), then paint
    // now and push everything out to the display.
    WaitUntilExposed(windowHandle(), 2000);
    repaint();
    QApplication::processEvents();
    QGuiApplication::sync();
}

} // namespace zorvik::ConvTbl0
