// The windows' look at the device pixel ratio that QT_SCALE_FACTOR gives (the
// suite runs this at 1 and at 2): no caption wider or taller than its
// control, pictures drawn at the screen's own resolution, and screenshots of
// the main window, the About box and the splash kept in ZORVIK_ARTIFACTS.
#include "GuiTest.h"
#include "UserInput.h"

#include "app/Application.h"
#include "ui/ConvTbl0.h"
#include "ui/ConvTbl2.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <QtMath>

#include <algorithm>
#include <optional>

using namespace zorvik;

namespace {

qreal ExpectedRatio() {
    bool ok = false;
    const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? ratio : 1.0;
}

// The room a control leaves for its caption, and the caption's own size.
struct TCaptionRoom {
    QSize Room;
    QSize Needed;
};

QSize TextSize(const QWidget* widget, const QString& text) {
    const QFontMetrics metrics = widget->fontMetrics();
    return {metrics.horizontalAdvance(text), metrics.height()};
}

std::optional<TCaptionRoom> CaptionRoom(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty()) return std::nullopt;
        const QRect room = label->contentsRect();
        if (label->wordWrap()) // every line fits the width; do the lines fit the height?
            return TCaptionRoom{room.size(), {room.width(), label->heightForWidth(room.width())}};
        return TCaptionRoom{room.size(), TextSize(label, label->text())};
    }
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        return TCaptionRoom{room.size(), TextSize(box, box->text())};
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return TCaptionRoom{room.size(), TextSize(button, QString(button->text()).remove('&'))};
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        // The title's own line: the group box's width, less the style's
        // indent, one font line high.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        const QSize needed = TextSize(group, QString(group->title()).replace("&&", "&"));
        return TCaptionRoom{{group->width() - label.left(), label.height()}, needed};
    }
    return std::nullopt;
}

void ExpectCaptionsFit(QWidget* window) {
    SCOPED_TRACE(window->objectName().toStdString());
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || widget->height() == 0) continue;
        const std::optional<TCaptionRoom> caption = CaptionRoom(widget);
        if (!caption) continue;
        EXPECT_LE(caption->Needed.width(), caption->Room.width())
            << widget->objectName().toStdString() << " is too narrow for its caption";
        EXPECT_LE(caption->Needed.height(), caption->Room.height())
            << widget->objectName().toStdString() << " is too low for its caption";
    }
}

// A screenshot at the screen's resolution, in the artifacts folder.
void KeepScreenshot(QWidget* window, const QString& name) {
    const QPixmap shot = window->grab();
    EXPECT_EQ(shot.devicePixelRatio(), ExpectedRatio());
    EXPECT_EQ(shot.size(), window->size() * ExpectedRatio());
    const QString folder = qEnvironmentVariable("ZORVIK_ARTIFACTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file =
        QDir(folder).filePath(QStringLiteral("%1@%2x.png").arg(name).arg(ExpectedRatio()));
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

class LookTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ConvTbl2::AboutBox = new ConvTbl2::TAboutBox();
    }
    void TearDown() override {
        delete ConvTbl2::AboutBox;
        ConvTbl2::AboutBox = nullptr;
        GuiTest::TearDown();
    }
};

TEST_F(LookTest, RunsAtTheRatioAsked) {
    EXPECT_EQ(form->devicePixelRatioF(), ExpectedRatio());
}

// The main window with a conversion done and the longest results the
// forms write, the About box and the splash.
TEST_F(LookTest, CaptionsFitAndScreenshotsAreKept) {
    form->BendingMomentLength1->trigger(); // the longest class caption
    ExpectCaptionsFit(form);
    form->Length1->trigger();
    ClickItem(form->lboxSourceItem, "inch");
    ClickItem(form->lboxDestinationItem, "milimeter");
    form->edtInputData->setText("-1.2345678901234567E-4900");
    form->cboxFE->click();
    EXPECT_GE(form->lblCalcResult->text().size(), 23); // a sign, 17 digits, a long exponent
    ExpectCaptionsFit(form);
    form->cboxFE->click();
    form->edtInputData->setText("2.5");
    form->btnCalc->click();
    ASSERT_EQ(form->lblCalcResult->text(), "63.5");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    KeepScreenshot(form, "main-window");

    ConvTbl2::AboutBox->ShowAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ConvTbl2::AboutBox));
    ExpectCaptionsFit(ConvTbl2::AboutBox);
    KeepScreenshot(ConvTbl2::AboutBox, "about-box");

    ConvTbl0::TfrmSplash splash;
    splash.ShowPainted();
    ExpectCaptionsFit(&splash);
    KeepScreenshot(&splash, "splash");
}

// The program's icon comes in sizes up to 256 pixels, so every size a
// desktop asks for at this ratio is drawn from a picture at least as large,
// never enlarged; the logo is a vector picture drawn at the device's pixels.
TEST_F(LookTest, PicturesAreDrawnAtTheScreensResolution) {
    const QIcon icon = Application().Icon();
    int largest = 0;
    for (const QSize& size : icon.availableSizes())
        largest = std::max(largest, size.width());
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        const int needed = qCeil(size * ExpectedRatio());
        EXPECT_GE(largest, needed);
        const QPixmap pixmap = icon.pixmap(QSize(size, size), ExpectedRatio());
        EXPECT_EQ(pixmap.width(), needed);
    }

    ConvTbl2::AboutBox->ShowAbout();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ConvTbl2::AboutBox));
    QWidget* logo = ConvTbl2::AboutBox->Image2;
    const QImage drawn = logo->grab().toImage();
    EXPECT_EQ(drawn.size(), logo->size() * ExpectedRatio());
    // Drawn at device pixels, neighbouring columns of the logo differ; a
    // picture enlarged pixel for pixel from half the resolution would repeat
    // every column once.
    int distinctPairs = 0;
    for (int x = 1; x < drawn.width(); x += 2)
        for (int y = 0; y < drawn.height(); ++y)
            if (drawn.pixel(x, y) != drawn.pixel(x - 1, y)) {
                ++distinctPairs;
                break;
            }
    EXPECT_GT(distinctPairs, drawn.width() / 4);
}

} // namespace
