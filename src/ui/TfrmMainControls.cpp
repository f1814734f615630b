// TfrmMain's controls: every label, edit box, list, button and panel of the
// design, placed where the design puts them, with their fonts, colours, hints
// and tab order.
#include "ui/TfrmMain.h"

#include "numbers/NumberForms.h"
#include "ui/CopyableText.h"
#include "ui/FormParts.h"
#include "ui/ReadableColours.h"
#include "ui/UnitListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace zorvik::ConvTbl1 {

namespace {

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Maroon(128, 0, 0);
const QColor Black(0, 0, 0);

// The controls' face: Arial, 12 pixels high (9 points at 96 dpi).
QFont Arial12() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    return font;
}

QFont CourierNew12() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(12);
    return font;
}

// The window's own font; of the controls only btnCalc and pnlSeparateLine
// keep it, the others set Arial or Courier New.
QFont WindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

// Text colour of a label, check box or group box title (role WindowText), or
// of an edit box or list (role Text).
void SetTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// A label in Arial 12 in a design colour; an invalid colour leaves its text
// colour to FollowWindowText.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  const QColor& colour) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Arial12());
    if (colour.isValid()) SetDesignColour(label, QPalette::WindowText, colour);
    label->move(left, top);
    AutoSize(label);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, const QRect& bounds,
                    const QString& accessibleName) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(Arial12());
    SetDesignColour(edit, QPalette::Text, Red);
    edit->setGeometry(bounds);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QListWidget* MakeList(QWidget* parent, const char* name, const QRect& bounds,
                      const QString& accessibleName) {
    auto* list = new TUnitListBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(CourierNew12());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    list->setGeometry(bounds);
    list->setAccessibleName(accessibleName);
    return list;
}

} // namespace

std::vector<QFont> TfrmMain::Faces() {
    // The default face as a font of its own: a copy of the application's
    // font would share its engine data with the main thread's widgets.
    const QFont standard = QGuiApplication::font();
    return {QFont(standard.families(), standard.pointSize()), WindowFont(), Arial12(),
            CourierNew12()};
}

void TfrmMain::CreateControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setFont(WindowFont());
    setCentralWidget(client_);
    client_->installEventFilter(this);

    // In the design's order, which is also the order the controls stack in.
    CreateResultLabels();
    CreateConversionItem();
    CreateEntryControls();
    ChainTabOrderAndCopying();
    FollowWindowText();
}

// The caption, the result and the input's label, over the client area.
void TfrmMain::CreateResultLabels() {
    lblFactor = MakeLabel(client_, "lblFactor",
                          QStringLiteral("Zorvik   (Source * Factor = Destination)"), 5, 11, Blue);
    lblFactor->setToolTip(QStringLiteral("Source * Factor = Destination"));
    lblCalcResult =
        MakeLabel(client_, "lblCalcResult", QString::fromLatin1(kNoResultText), 317, 39, Blue);
    lblCalcResult->setToolTip(QStringLiteral("Result"));
    lblInputData = MakeLabel(client_, "lblInputData", QStringLiteral("Input Value"), 5, 39, Blue);
}

// The maroon group box with the two unit lists and their labels.
void TfrmMain::CreateConversionItem() {
    gboxConversionItem = new QGroupBox(QStringLiteral("  Conversion Item  "), client_);
    gboxConversionItem->setObjectName(QStringLiteral("gboxConversionItem"));
    gboxConversionItem->setFont(Arial12());
    SetDesignColour(gboxConversionItem, QPalette::WindowText, Maroon);
    gboxConversionItem->setGeometry(0, 148, 616, 256);
    groupHeight_ = 256;
    lblToItem = MakeLabel(gboxConversionItem, "lblToItem", QStringLiteral("Destination Item"), 220,
                          17, QColor());
    lblFromItem =
        MakeLabel(gboxConversionItem, "lblFromItem", QStringLiteral("Source Item"), 5, 17, Black);
    lboxSourceItem = MakeList(gboxConversionItem, "lboxSourceItem", QRect(5, 36, 244, 215),
                              QStringLiteral("Source Item"));
    lboxDestinationItem = MakeList(gboxConversionItem, "lboxDestinationItem",
                                   QRect(249, 36, 243, 215), QStringLiteral("Destination Item"));
}

// The factor box, F-E, Calc, the input box and the line along the top.
void TfrmMain::CreateEntryControls() {
    edtFactor =
        MakeEdit(client_, "edtFactor", QString(), QRect(288, 7, 161, 23), QStringLiteral("Factor"));

    cboxFE = new QCheckBox(QStringLiteral("F-E"), client_);
    cboxFE->setObjectName(QStringLiteral("cboxFE"));
    cboxFE->setFont(Arial12());
    cboxFE->setGeometry(457, 11, 41, 13);
    cboxFE->setToolTip(QStringLiteral("Float <-> Exponential Unit"));
    // The design's 13 pixels clip Qt's indicator; let the box keep its place
    // but be as tall as it needs to draw.
    cboxFE->resize(std::max(41, cboxFE->sizeHint().width()),
                   std::max(13, cboxFE->sizeHint().height()));

    btnCalc = new QPushButton(QStringLiteral("Calc"), client_);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnCalc->setGeometry(241, 37, 60, 19);
    // Enter presses the focused Calc, as Space does; Qt's push buttons take
    // Enter only when auto-default, which outside a dialog none is.
    btnCalc->setAutoDefault(true);

    // The program writes its own default with the user's decimal mark, so
    // that Calc reads it back under any locale.
    edtInputData = MakeEdit(client_, "edtInputData",
                            QLatin1String("1") + QLatin1Char(DecimalMark) + QLatin1String("0"),
                            QRect(69, 37, 162, 23), QStringLiteral("Input Value"));

    pnlSeparateLine = new TPanel(client_, {});
    pnlSeparateLine->setObjectName(QStringLiteral("pnlSeparateLine"));
    pnlSeparateLine->setGeometry(1, 0, 479, 2);
    pnlSeparateLine->setFocusPolicy(Qt::NoFocus);
    pnlSeparateLine->setAccessibleName(QStringLiteral("Separator line"));
}

// Tab goes from list to list, to the factor, F-E, Calc and the input; the
// result and the factor copy as the window's texts do.
void TfrmMain::ChainTabOrderAndCopying() {
    QWidget::setTabOrder(lboxSourceItem, lboxDestinationItem);
    QWidget::setTabOrder(lboxDestinationItem, edtFactor);
    QWidget::setTabOrder(edtFactor, cboxFE);
    QWidget::setTabOrder(cboxFE, btnCalc);
    QWidget::setTabOrder(btnCalc, edtInputData);

    MakeCopyable(lblCalcResult);
    MakeCopyable(edtFactor);
    CopyOnTheirKey(lblCalcResult, {lboxSourceItem, lboxDestinationItem, cboxFE, btnCalc},
                   QString::fromLatin1(kNoResultText));
}

// The controls drawn in the system's window-text colour that would not get it
// by themselves: lblToItem sits in the maroon group box, and a list draws its
// items in the text colour, not the window-text colour. Run again whenever
// the system's colours change, so that they follow a new theme.
void TfrmMain::FollowWindowText() {
    if (!lblToItem) return; // a change that arrives while the window is built
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    SetTextColour(lblToItem, QPalette::WindowText, windowText);
    SetTextColour(lboxSourceItem, QPalette::Text, windowText);
    SetTextColour(lboxDestinationItem, QPalette::Text, windowText);
}

} // namespace zorvik::ConvTbl1
