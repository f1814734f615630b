// The About box and the splash window.
#include "GuiTest.h"

#include "app/Application.h"
#include "ui/ConvTbl0.h"
#include "ui/ConvTbl2.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace zorvik;
using ConvTbl2::AboutBox;

namespace {

class AboutTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        AboutBox = new ConvTbl2::TAboutBox();
    }
    void TearDown() override {
        delete AboutBox;
        AboutBox = nullptr;
        GuiTest::TearDown();
    }
    void ShowAbout() {
        form->About1->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(AboutBox));
    }
};

TEST_F(AboutTest, DesignAndNotModal) {
    EXPECT_FALSE(AboutBox->isVisible());
    ShowAbout();
    EXPECT_EQ(AboutBox->windowTitle(), "About");
    EXPECT_EQ(AboutBox->size(), QSize(354, 194));
    EXPECT_FALSE(AboutBox->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(AboutBox->OKButton->isDefault());
    // OK is drawn in black, even under a theme whose button text is white.
    const QPalette system = QApplication::palette();
    QPalette dark = system;
    dark.setColor(QPalette::ButtonText, Qt::white);
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(AboutBox->OKButton->palette().color(AboutBox->OKButton->foregroundRole()),
              QColor(0, 0, 0));
    QApplication::setPalette(system);
    EXPECT_EQ(AboutBox->Version->text(), "Version 0.8  Release 1      1998.  12.  10.");
    EXPECT_EQ(AboutBox->Label2->text(), "Zorvik");
    EXPECT_EQ(AboutBox->Address->text(), "https://github.com/zorvik/zorvik");
    const QRect screen = AboutBox->screen()->geometry();
    const QSize outer = AboutBox->frameGeometry().size();
    // Centred, give or take the frame the window system adds once it shows.
    EXPECT_NEAR(AboutBox->frameGeometry().left(), (screen.width() - outer.width()) / 2, 4);
    EXPECT_NEAR(AboutBox->frameGeometry().top(), (screen.height() - outer.height()) / 2, 4);
}

TEST_F(AboutTest, OkEnterAndCloseHideEscapeDoesNot) {
    struct {
        const char* Way;
        std::function<void()> Do;
        bool StaysOpen;
    } cases[] = {
        {"OK", [] { AboutBox->OKButton->click(); }, false},
        {"Enter", [] { QTest::keyClick(AboutBox, Qt::Key_Return); }, false},
        {"close box", [] { AboutBox->close(); }, false},
        {"Escape", [] { QTest::keyClick(AboutBox, Qt::Key_Escape); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Way);
        ShowAbout();
        AboutBox->activateWindow();
        c.Do();
        EXPECT_EQ(AboutBox->isVisible(), c.StaysOpen);
    }
}

TEST_F(AboutTest, ShowsAgainWhereItWasLeft) {
    ShowAbout();
    ShowAbout(); // twice: still the one box
    AboutBox->move(40, 30);
    const QPoint moved = AboutBox->pos();
    AboutBox->OKButton->click();
    ShowAbout();
    EXPECT_EQ(AboutBox->pos(), moved);
}

// The address sits whole inside the panel, clear of the box's other texts
// and the logo.
TEST_F(AboutTest, AddressShowsWholeBesideTheOtherTexts) {
    ShowAbout();
    QLabel* address = AboutBox->Address;
    ASSERT_TRUE(address->isVisibleTo(AboutBox));
    const QRect shown = address->geometry();
    EXPECT_TRUE(AboutBox->Panel1->rect().contains(shown)) << shown.x() << "," << shown.y();
    EXPECT_LE(address->sizeHint().width(), shown.width());
    EXPECT_LE(address->sizeHint().height(), shown.height());
    for (QWidget* other : {static_cast<QWidget*>(AboutBox->Label2), static_cast<QWidget*>(AboutBox->Version),
                           static_cast<QWidget*>(AboutBox->Comments), AboutBox->Image2})
        EXPECT_FALSE(shown.intersects(other->geometry())) << other->objectName().toStdString();
}

TEST_F(AboutTest, ExitWithTheAboutBoxOpenClosesTheMainWindow) {
    ShowAbout();
    form->Exit1->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST(Splash, DesignAndShownPaintedAtOnce) {
    ConvTbl0::TfrmSplash splash;
    EXPECT_EQ(splash.size(), QSize(322, 140));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.lblName1->text(), "Zorvik");
    EXPECT_EQ(splash.lblVersion->text(), "Version 0.8  Release 1    1998.  12.  10");
    EXPECT_EQ(splash.lblPleaseWait->text(), "Please Wait .......");
    EXPECT_EQ(splash.pnlSplash->geometry(), splash.rect());
    // The colour each caption is drawn in, on its panel of the button face.
    const std::pair<QLabel*, QColor> colours[] = {{splash.lblName1, QColor(0, 0, 255)},
                                                  {splash.lblVersion, QColor(255, 0, 255)},
                                                  {splash.lblPleaseWait, QColor(255, 0, 255)}};
    for (const auto& [label, colour] : colours)
        EXPECT_EQ(label->palette().color(label->foregroundRole()), colour)
            << label->objectName().toStdString();
    splash.ShowPainted();
    EXPECT_TRUE(splash.windowHandle()->isExposed());
}

// The splash waits for its first expose asleep, not spinning a core: a
// window that is never exposed keeps the wait going to its deadline with the
// event loop woken only by what arrives, not thousands of times.
TEST(Splash, WaitsForTheExposeWithoutSpinning) {
    QWindow neverShown;
    int wakeUps = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                         [&wakeUps] { ++wakeUps; });
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(ConvTbl0::WaitUntilExposed(&neverShown, 300));
    EXPECT_GE(waited.elapsed(), 300);
    EXPECT_LT(wakeUps, 20);
    QObject::disconnect(counting);
}

} // namespace
