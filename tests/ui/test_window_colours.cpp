// The main window's fonts and colours: the design's, and how they follow a
// palette change to a dark theme and back.
#include "GuiTest.h"

#include "ui/ReadableColours.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>

using namespace zorvik;

namespace {

TEST_F(GuiTest, FontsAndColours) {
    struct {
        QWidget* Widget;
        QString Family;
        QColor Colour;
        QPalette::ColorRole Role;
    } cases[] = {
        {form->lblFactor, "Arial", QColor(0, 0, 255), QPalette::WindowText},
        {form->lblInputData, "Arial", QColor(0, 0, 255), QPalette::WindowText},
        {form->gboxConversionItem, "Arial", QColor(128, 0, 0), QPalette::WindowText},
        {form->lblFromItem, "Arial", QColor(0, 0, 0), QPalette::WindowText},
        {form->edtFactor, "Arial", QColor(255, 0, 0), QPalette::Text},
        {form->edtInputData, "Arial", QColor(255, 0, 0), QPalette::Text},
        // The lists draw their items in the system's window-text colour.
        {form->lboxSourceItem, "Courier New", QApplication::palette().color(QPalette::WindowText),
         QPalette::Text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Widget->objectName().toStdString());
        EXPECT_EQ(c.Widget->font().family(), c.Family);
        EXPECT_EQ(c.Widget->font().pixelSize(), 12);
        EXPECT_EQ(c.Widget->palette().color(c.Role), c.Colour);
    }
    EXPECT_EQ(form->btnCalc->font().family(), "MS Sans Serif");
    EXPECT_EQ(form->btnCalc->font().pointSize(), 8);
    // The design's faces resolve to installed metric-compatible ones.
    EXPECT_EQ(QFontInfo(form->lblFactor->font()).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(form->lboxSourceItem->font()).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(form->btnCalc->font()).family(), "Liberation Sans");
}

// A new theme while the program runs: what the design draws in the system's
// window-text colour takes the new colour; the design's own colours stay.
TEST_F(GuiTest, WindowTextColoursFollowAPaletteChange) {
    const QPalette system = QApplication::palette();
    QPalette dark = system;
    dark.setColor(QPalette::WindowText, QColor(0, 200, 0));
    dark.setColor(QPalette::Text, QColor(0, 0, 200));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents(); // Qt hands the change on through posted events
    const struct {
        QWidget* Widget;
        QPalette::ColorRole Role;
        QColor Colour;
    } cases[] = {
        {form->lblToItem, QPalette::WindowText, QColor(0, 200, 0)},
        {form->cboxFE, QPalette::WindowText, QColor(0, 200, 0)},
        {form->lboxSourceItem, QPalette::Text, QColor(0, 200, 0)},
        {form->lboxDestinationItem, QPalette::Text, QColor(0, 200, 0)},
        {form->lblFromItem, QPalette::WindowText, QColor(0, 0, 0)},
        {form->lblFactor, QPalette::WindowText, QColor(0, 0, 255)},
        {form->gboxConversionItem, QPalette::WindowText, QColor(128, 0, 0)},
        {form->edtFactor, QPalette::Text, QColor(255, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Widget->palette().color(c.Role), c.Colour)
            << c.Widget->objectName().toStdString();
    QApplication::setPalette(system);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->lblToItem->palette().color(QPalette::WindowText),
              system.color(QPalette::WindowText));
}

// A dark theme taken while the program runs: each design colour becomes its
// own hue, lightened just enough to read at 4.5:1 on what it stands on; back
// on the light theme, every one is the design's again, exactly.
TEST_F(GuiTest, DesignColoursReadOnADarkPaletteAndComeBackOnALightOne) {
    const QPalette system = QApplication::palette();
    ASSERT_FALSE(IsDarkPalette(system));
    QPalette dark = system;
    const QColor window(32, 35, 38), base(27, 30, 32);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, QColor(252, 252, 252));
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::Text, QColor(252, 252, 252));
    const struct {
        QWidget* Widget;
        QPalette::ColorRole Role;
        QColor Design, Ground, Dark; // Dark: the least lightening that reads
    } cases[] = {
        {form->lblFactor, QPalette::WindowText, QColor(0, 0, 255), window,
         QColor(0x79, 0x79, 0xff)},
        {form->lblCalcResult, QPalette::WindowText, QColor(0, 0, 255), window,
         QColor(0x79, 0x79, 0xff)},
        {form->gboxConversionItem, QPalette::WindowText, QColor(128, 0, 0), window,
         QColor(0xff, 0x3d, 0x3d)},
        {form->lblFromItem, QPalette::WindowText, QColor(0, 0, 0), window,
         QColor(0x89, 0x89, 0x89)},
        {form->edtInputData, QPalette::Text, QColor(255, 0, 0), base, QColor(0xff, 0x2d, 0x2d)},
    };
    QApplication::setPalette(dark);
    QCoreApplication::processEvents(); // Qt hands the change on through posted events
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Widget->objectName().toStdString());
        const QColor shown = c.Widget->palette().color(c.Role);
        EXPECT_EQ(shown.name().toStdString(), c.Dark.name().toStdString());
        EXPECT_GE(ContrastRatio(shown, c.Ground), kReadableContrast);
        const QColor darker(
            QColor::fromHsl(shown.hslHue(), shown.hslSaturation(), shown.lightness() - 2).rgb());
        EXPECT_LT(ContrastRatio(darker, c.Ground), kReadableContrast);
    }
    QApplication::setPalette(system);
    QCoreApplication::processEvents();
    for (const auto& c : cases)
        EXPECT_EQ(c.Widget->palette().color(c.Role), c.Design)
            << c.Widget->objectName().toStdString();
}

} // namespace
