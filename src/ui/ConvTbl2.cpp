// ConvTbl2: the About box's design and its show and hide.
#include "ui/ConvTbl2.h"

#include "app/Application.h"
#include "ui/Centring.h"
#include "ui/FormParts.h"
#include "ui/Logo.h"

#include "ui/TfrmMain.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

namespace zorvik::ConvTbl2 {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(false);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(354, 194);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPixelSize(13);
    OKButton->setFont(buttonFont);
    SetDesignColour(OKButton, QPalette::ButtonText, QColor(0, 0, 0));
    OKButton->setGeometry(137, 161, 80, 27);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this,
            [this] { Application().Run([this] { OKButtonClick(); }); });

    Panel1 = new TPanel(this, {TPanel::Bevel::Lowered, TPanel::Bevel::Raised, 1, 0, true});
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(15, 8, 323, 148);
    Panel1->setAccessibleName(QStringLiteral("About Zorvik"));

    Version = MakeArialLabel(Panel1, "Version",
                             QStringLiteral("Version 0.8  Release 1      1998.  12.  10."),
                             QRect(42, 80, 240, 16), 13, QColor(255, 0, 255), false, true);
    Version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Comments = MakeArialLabel(
        Panel1, "Comments",
        QStringLiteral("Questions and suggestions are welcome at the Zorvik project."),
        QRect(45, 109, 234, 22), 13, QColor(0, 0, 128), true);
    Comments->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Comments->setWordWrap(true);
    Comments->resize(234, std::max(22, Comments->heightForWidth(234)));
    Image2 = MakeLogo(Panel1, "Image2", QRect(5, 10, 100, 40));
    Label2 = MakeArialLabel(Panel1, "Label2", QStringLiteral("Zorvik"), QRect(127, 17, 0, 19), 16,
                            QColor(0, 0, 255), true);
    Label2->resize(Label2->sizeHint().width(), 19);
    Address = MakeArialLabel(Panel1, "Address", QStringLiteral(ZORVIK_HOMEPAGE),
                             QRect(127, 40, 0, 14), 11, QColor(0, 0, 128));
    Address->resize(Address->sizeHint().width(), 14);
}

// A new theme while the box exists: its design colours follow.
void TAboutBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        FollowDesignColours(this);
    QDialog::changeEvent(event);
}

void TAboutBox::OKButtonClick() {
    if (AboutBox) AboutBox->hide();
}

void TAboutBox::ShowAbout() {
    if (!shownBefore_) {
        CentreOnScreen(*this);
        shownBefore_ = true;
    }
    // A Wayland client cannot place its windows: there the box belongs to the
    // main window, which compositors take as the sign to put it over it,
    // centred, each time it shows.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && ConvTbl1::frmMain) {
        winId();
        windowHandle()->setTransientParent(ConvTbl1::frmMain->windowHandle());
    }
    show();
    raise();
    activateWindow();
}

// Escape would reject, that is hide, the box; this box has no cancel
// button, so Escape does nothing. Enter still presses OK.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zorvik::ConvTbl2
