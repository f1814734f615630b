// TTrayWindowGuard: the taskbar window hidden to the tray and restored from
// it, as the tray state machine commands (it alone decides when; this only
// does it, and tells our own restore from the user's).
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

namespace zorvik {

class TTrayWindowGuard : public QObject {
    Q_OBJECT
public:
    TTrayWindowGuard(std::function<QWidget*()> Window, QObject* Parent);

    void Hide();
    // Un-minimizes, shows and raises the window.
    void Restore();
    // Inside our own Restore (which is no restore event of the application's).
    bool Restoring() const { return restoring_; }

private:
    std::function<QWidget*()> window_;
    bool restoring_ = false;
};

} // namespace zorvik
