// ConvTbl0: the splash window shown for a second while the program starts.
#pragma once

#include "Panel.h"

#include <QWidget>

class QLabel;

namespace zorvik::ConvTbl0 {

class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    TfrmSplash();

    TPanel* pnlSplash = nullptr;
    QWidget* Image2 = nullptr;
    QLabel* lblName1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPleaseWait = nullptr;

    // Shows the window and paints it completely before returning: no event
    // loop runs while the program waits behind it.
    void ShowPainted();
};

extern TfrmSplash* frmSplash;

} // namespace zorvik::ConvTbl0
