// CentreOnScreen: the first placement from the client size and the second,
// once the window manager's frame is known.
#include "Centring.h"

#include "FormParts.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace zorvik {

namespace {

// Watches the window until its frame is known, re-centres it once, and goes.
class TFrameCentring : public QObject {
public:
    explicit TFrameCentring(QWidget& window) : QObject(&window), window_(window) {
        Place();
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show))
            Check();
        return false;
    }

private:
    void Place() {
        placed_ = CentredOnScreen(window_);
        window_.move(placed_);
    }

    void Check() {
        if (done_ || !window_.isVisible()) return;
        // Moved by someone else before a frame showed up: leave it there.
        if (window_.pos() != placed_ && !HasFrame()) return Finish();
        if (!HasFrame()) return; // not framed yet (or never, without a window manager)
        if (!(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) Place();
        Finish();
    }

    bool HasFrame() const {
        const QWindow* handle = window_.windowHandle();
        return handle && !handle->frameMargins().isNull();
    }

    void Finish() {
        done_ = true;
        window_.removeEventFilter(this);
        deleteLater();
    }

    QWidget& window_;
    QPoint placed_;
    bool done_ = false;
};

} // namespace

void CentreOnScreen(QWidget& window) {
    new TFrameCentring(window);
}

} // namespace zorvik
