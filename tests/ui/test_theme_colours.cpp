// The design's text colours under the desktop theme the suite starts this
// with (tests/ui/with_theme.sh): on a dark theme every coloured text of the
// main window, the About box and the splash reads at 4.5:1 or more against
// what it stands on, measured from the window's pixels on the X server, in
// the design's own hue; on a light one each is the design's colour exactly.
// Screenshots go to ZORVIK_ARTIFACTS.
#include "GuiTest.h"
#include "UserInput.h"

#include "ui/ConvTbl0.h"
#include "ui/ConvTbl2.h"
#include "ui/ReadableColours.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QWindow>

#include <map>

using namespace zorvik;

namespace {

bool DarkExpected() {
    return qEnvironmentVariable("ZORVIK_EXPECT_PALETTE") == QLatin1String("dark");
}

// What the X server shows of a top-level window, once it has been painted.
QImage Shown(QWidget* window, const QString& name) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    window->repaint();
    QGuiApplication::sync();
    const QImage shot = window->screen()
                            ->grabWindow(window->winId())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    const QString folder = qEnvironmentVariable("ZORVIK_ARTIFACTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString theme = qEnvironmentVariable("ZORVIK_THEME_NAME", QStringLiteral("theme"));
        shot.save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(theme, name)));
    }
    return shot;
}

// The part of the window where a control draws its text: a group box's
// title, the inside of an edit box's or button's frame, a label whole.
QRect TextArea(QWidget* widget) {
    QRect area = widget->rect();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        area = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                            box);
    } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPushButton*>(widget)) {
        area = widget->rect().adjusted(4, 4, -4, -4);
    }
    return QRect(widget->mapTo(widget->window(), area.topLeft()), area.size());
}

struct TMeasured {
    QColor Ground;       // the colour most of the area shows
    double Coverage = 0; // how far the text's strongest pixel goes from the ground
                         // towards the text colour: 1 for a pixel all text
};

// Text is drawn blended into its ground at its edges: a pixel lies between
// the ground and the text colour, as far towards the text as the glyph
// covers it. Pixels off that line (a frame, a gradient) are not text.
TMeasured Measure(const QImage& shot, const QRect& area, const QColor& text) {
    std::map<QRgb, int> counts;
    TMeasured measured;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[shot.pixel(x, y)];
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) {
            most = count;
            measured.Ground = QColor(rgb);
        }
    const double g[] = {double(measured.Ground.red()), double(measured.Ground.green()),
                        double(measured.Ground.blue())};
    const double d[] = {text.red() - g[0], text.green() - g[1], text.blue() - g[2]};
    const double length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (length2 == 0) return measured;
    for (const auto& [rgb, count] : counts) {
        const double p[] = {qRed(rgb) - g[0], qGreen(rgb) - g[1], qBlue(rgb) - g[2]};
        const double t = (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / length2;
        double off = 0;
        for (int i = 0; i < 3; ++i)
            off += (p[i] - t * d[i]) * (p[i] - t * d[i]);
        if (off <= 16 * 16 && t > measured.Coverage) measured.Coverage = std::min(t, 1.0);
    }
    return measured;
}

struct TColouredText {
    QWidget* Widget;
    QPalette::ColorRole Role;
    QColor Design;
};

void ExpectReadable(const QImage& shot, const TColouredText& text) {
    SCOPED_TRACE(text.Widget->objectName().toStdString());
    const QColor shown = text.Widget->palette().color(text.Role);
    const TMeasured measured = Measure(shot, TextArea(text.Widget), shown);
    // The text is drawn in the colour the palette says: some pixel is
    // (nearly) all text.
    EXPECT_GE(measured.Coverage, 0.8)
        << shown.name().toStdString() << " on " << measured.Ground.name().toStdString();
    if (!DarkExpected()) {
        EXPECT_EQ(shown, text.Design) << shown.name().toStdString();
        return;
    }
    EXPECT_GE(ContrastRatio(shown, measured.Ground), kReadableContrast)
        << shown.name().toStdString() << " on " << measured.Ground.name().toStdString();
    // The design's colour, lightened: its hue stays, and it reads at the
    // least lightness that does.
    if (text.Design.hslSaturation() > 0) {
        EXPECT_NEAR(shown.toHsl().hslHue(), text.Design.toHsl().hslHue(), 2)
            << shown.name().toStdString();
    }
    EXPECT_GE(shown.lightness(), text.Design.lightness());
    if (text.Role != QPalette::ButtonText) {
        const QColor darker(
            QColor::fromHsl(shown.hslHue(), shown.hslSaturation(), shown.lightness() - 2).rgb());
        EXPECT_LT(ContrastRatio(darker, measured.Ground), kReadableContrast)
            << shown.name().toStdString() << " is lighter than it needs to be";
    }
}

class ThemeColours : public GuiTest {};

TEST_F(ThemeColours, EveryColouredTextReads) {
    ASSERT_EQ(IsDarkPalette(QApplication::palette()), DarkExpected())
        << "window " << QApplication::palette().color(QPalette::Window).name().toStdString()
        << ", text " << QApplication::palette().color(QPalette::WindowText).name().toStdString();
    const QColor blue(0, 0, 255), red(255, 0, 0), maroon(128, 0, 0), black(0, 0, 0),
        magenta(255, 0, 255), navy(0, 0, 128);

    // A pair chosen and computed, so that the result shows digits.
    form->Length1->trigger();
    ClickItem(form->lboxSourceItem, "inch");
    ClickItem(form->lboxDestinationItem, "milimeter");
    form->btnCalc->click();
    ASSERT_EQ(form->lblCalcResult->text(), "25.4");
    const QImage main = Shown(form, QStringLiteral("main"));
    for (const TColouredText& text : {
             TColouredText{form->lblFactor, QPalette::WindowText, blue},
             TColouredText{form->lblCalcResult, QPalette::WindowText, blue},
             TColouredText{form->lblInputData, QPalette::WindowText, blue},
             TColouredText{form->gboxConversionItem, QPalette::WindowText, maroon},
             TColouredText{form->lblFromItem, QPalette::WindowText, black},
             TColouredText{form->edtFactor, QPalette::Text, red},
             TColouredText{form->edtInputData, QPalette::Text, red},
         })
        ExpectReadable(main, text);

    ConvTbl2::AboutBox = new ConvTbl2::TAboutBox();
    ConvTbl2::AboutBox->ShowAbout();
    const QImage about = Shown(ConvTbl2::AboutBox, QStringLiteral("about"));
    for (const TColouredText& text : {
             TColouredText{ConvTbl2::AboutBox->Label2, QPalette::WindowText, blue},
             TColouredText{ConvTbl2::AboutBox->Version, QPalette::WindowText, magenta},
             TColouredText{ConvTbl2::AboutBox->Comments, QPalette::WindowText, navy},
             TColouredText{ConvTbl2::AboutBox->Address, QPalette::WindowText, navy},
             TColouredText{ConvTbl2::AboutBox->OKButton, QPalette::ButtonText, black},
         })
        ExpectReadable(about, text);
    delete ConvTbl2::AboutBox;
    ConvTbl2::AboutBox = nullptr;

    ConvTbl0::TfrmSplash splash;
    splash.ShowPainted();
    const QImage shown = Shown(&splash, QStringLiteral("splash"));
    for (const TColouredText& text : {
             TColouredText{splash.lblName1, QPalette::WindowText, blue},
             TColouredText{splash.lblVersion, QPalette::WindowText, magenta},
             TColouredText{splash.lblPleaseWait, QPalette::WindowText, magenta},
         })
        ExpectReadable(shown, text);
}

} // namespace
