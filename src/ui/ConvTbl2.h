// ConvTbl2: the About box, a non-modal window hidden again by OK, Enter or
// its close box, and shown again where it was left.
#pragma once

#include "ui/Panel.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace zorvik::ConvTbl2 {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox();

    QPushButton* OKButton = nullptr;
    TPanel* Panel1 = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QWidget* Image2 = nullptr;
    QLabel* Label2 = nullptr;
    // The project's address, under the name: where questions and faults go.
    QLabel* Address = nullptr;

    void OKButtonClick();
    // Makes the box visible and brings it to the front; centred the first time.
    void ShowAbout();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool shownBefore_ = false;
};

extern TAboutBox* AboutBox;

} // namespace zorvik::ConvTbl2
