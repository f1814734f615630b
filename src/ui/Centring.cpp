// CentreOnScreen: the first placement from the client size and the second,
// once the window manager's frame is known.
#include "ui/Centring.h"

#include "ui/FormParts.h"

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
    void Place() { window_.move(CentredOnScreen(window_)); }

    // The frame comes with the window manager's first handling of the window,
    // before the user can have moved it; without a window manager it never
    // comes, and the first placement was already right.
    void Check() {
        if (done_ || !window_.isVisible() || !HasFrame()) return;
        done_ = true; // before the move, whose own Move event comes back here
        if (!(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) Place();
        window_.removeEventFilter(this);
        deleteLater();
    }

    bool HasFrame() const {
        const QWindow* handle = window_.windowHandle();
        return handle && !handle->frameMargins().isNull();
    }

    QWidget& window_;
    bool done_ = false;
};

} // namespace

void CentreOnScreen(QWidget& window) {
    new TFrameCentring(window);
}

} // namespace zorvik
