// Hiding the taskbar window to the tray only while an icon is shown.
#include "TrayWindowGuard.h"

#include <QScopedValueRollback>
#include <QTimer>

namespace zorvik {

TTrayWindowGuard::TTrayWindowGuard(std::function<QWidget*()> Window,
                                   std::function<bool()> IconShown, QObject* Parent)
    : QObject(Parent), FWindow(std::move(Window)), FIconShown(std::move(IconShown)) {}

void TTrayWindowGuard::Hide() {
    QWidget* w = FWindow();
    if (!w || !FIconShown()) return;
    FHidden = true;
    w->hide();
}

void TTrayWindowGuard::Restore() {
    FHidden = false;
    QWidget* w = FWindow();
    if (!w) return;
    const QScopedValueRollback restoring(FRestoring, true);
    if (w->windowState() & Qt::WindowMinimized)
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

void TTrayWindowGuard::IconsChanged(bool Deliberate) {
    if (!FHidden || FEnding || FIconShown()) return;
    if (!Deliberate) {
        // The icon left the tray while it was the only way back.
        Restore();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (!FEnding && FHidden && !FIconShown()) Restore();
    });
}

} // namespace zorvik
