// TTrayWindowGuard: the one rule that keeps a window from being stranded. On
// Linux a tray may be missing, or leave while the program runs, or hold our
// icon where no one can see it: the taskbar window is hidden only while an
// icon is really shown, and comes back as soon as the last one leaves.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

namespace zorvik {

class TTrayWindowGuard : public QObject {
    Q_OBJECT
public:
    TTrayWindowGuard(std::function<QWidget*()> Window, std::function<bool()> IconShown,
                     QObject* Parent);

    // Hides the window to the tray; with no icon shown it stays an ordinary
    // minimized window with its taskbar entry.
    void Hide();
    // Un-minimizes, shows and raises the window.
    void Restore();
    bool HiddenToTray() const { return FHidden; }
    // Inside our own Restore (which is no restore event of the application's).
    bool Restoring() const { return FRestoring; }
    // The program is ending: the window is never shown again.
    void SetEnding() { FEnding = true; }

    // An icon may have left the tray. Deliberate: the program removed it
    // itself (checked once the handler that did so has returned, as the
    // program may be ending); else a tray let it go, and the window comes
    // back now.
    void IconsChanged(bool Deliberate);

private:
    std::function<QWidget*()> FWindow;
    std::function<bool()> FIconShown;
    bool FHidden = false;
    bool FRestoring = false;
    bool FEnding = false;
};

} // namespace zorvik
