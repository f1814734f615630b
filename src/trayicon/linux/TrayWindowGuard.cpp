// Hiding the taskbar window to the tray and restoring it.
#include "trayicon/linux/TrayWindowGuard.h"

#include <QScopedValueRollback>

namespace zorvik {

// Fetches the window through the callback on each call and keeps no pointer to it; a null answer
// makes hiding or restoring do nothing.
TTrayWindowGuard::TTrayWindowGuard(std::function<QWidget*()> Window, QObject* Parent)
    : QObject(Parent), window_(std::move(Window)) {}

void TTrayWindowGuard::Hide() {
    if (QWidget* w = window_()) w->hide();
}

void TTrayWindowGuard::Restore() {
    QWidget* w = window_();
    if (!w) return;
    // Stays true through the calls below, so handlers they run synchronously see Restoring() as
    // true.
    const QScopedValueRollback restoring(restoring_, true);
    if (w->windowState() & Qt::WindowMinimized)
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace zorvik
