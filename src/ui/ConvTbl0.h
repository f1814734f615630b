// ConvTbl0: the splash window shown for a second while the program starts.
#pragma once

#include "ui/Panel.h"

#include <QFont>
#include <QWidget>

class QLabel;
class QWindow;

namespace zorvik::ConvTbl0 {

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    TfrmSplash();
    // The captions' face, as the version line has it: asked for ahead while
    // the start waits on the bus.
    static QFont Face();

    TPanel* pnlSplash = nullptr;
    QWidget* Image2 = nullptr;
    QLabel* lblName1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPleaseWait = nullptr;

    // Shows the window and paints it completely before returning: no event
    // loop runs while the program waits behind it.
    void ShowPainted();

protected:
    void changeEvent(QEvent* event) override;
};

extern TfrmSplash* frmSplash;

// Handles the window system's events until window is exposed or timeoutMs
// have passed, sleeping while none come. True when it is exposed.
bool WaitUntilExposed(QWindow* window, int timeoutMs);

} // namespace zorvik::ConvTbl0
