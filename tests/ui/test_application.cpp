// The application object: title, error texts, the dispatcher, the start-up
// error box, and the main window's minimize and restore events.
#include "GuiTest.h"

#include "app/Application.h"
#include "base/Errors.h"
#include "ui/ConvTbl2.h"

#include <QTest>
#include <QTimer>

#include <functional>

using namespace zorvik;

namespace {

// The title is the program file's name, cut at its first dot, with every
// letter after the first in lower case. The first letter becomes a capital:
// the installed file is "zorvik", lower case as Linux program files are by
// convention, and the title must still read as the product's name "Zorvik".
TEST(ApplicationTitle, FromTheProgramFileName) {
    const struct {
        const char* Path;
        const char* Title;
    } cases[] = {
        {"/usr/bin/zorvik", "Zorvik"},  // the lower-case file still gives the product's name
        {"ZORVIK.EXE", "Zorvik"},       // cut at the first dot, the rest lower case
        {"dir.d/conv.tbl.exe", "Conv"}, // the directory's dot does not count
        {"x", "X"},
        {"/opt/.hidden", ""}, // nothing before the first dot: no title
    };
    for (const auto& c : cases)
        EXPECT_EQ(TApplication::TitleOf(c.Path), c.Title) << c.Path;
}

TEST(ApplicationErrorText, EndsWithOneFullStop) {
    EXPECT_EQ(TApplication::ErrorText("Range check error"), "Range check error.");
    EXPECT_EQ(TApplication::ErrorText("Already said."), "Already said.");
    EXPECT_EQ(TApplication::ErrorText(""), ".");
}

TEST_F(GuiTest, RunReportsEveryErrorAndGoesOn) {
    watchdog->Expect(2);
    bool after = false;
    Application().Run([] { throw ERangeError(SRangeError); });
    Application().Run([] { throw std::runtime_error("Plain failure."); });
    Application().Run([&after] { after = true; });
    ASSERT_EQ(watchdog->Seen().size(), 2u);
    EXPECT_EQ(watchdog->Seen()[0].Text, "Range check error.");
    EXPECT_EQ(watchdog->Seen()[0].Title, Application().Title());
    EXPECT_EQ(watchdog->Seen()[1].Text, "Plain failure.");
    EXPECT_TRUE(after);
}

TEST_F(GuiTest, ErrorBoxShowsTheUsersTextAsTyped) {
    // A parse error quotes the input: markup in it is text, and a NUL byte
    // does not cut the message short.
    const std::string input = std::string("<b>1</b>\0x", 10);
    watchdog->Expect();
    Application().Run([&] { throw EConvertError(FormatMessage(SInvalidFloat, input)); });
    ASSERT_EQ(watchdog->Seen().size(), 1u);
    EXPECT_EQ(watchdog->Seen()[0].Format, Qt::PlainText);
    EXPECT_EQ(watchdog->Seen()[0].Text,
              QString::fromStdString("'" + input + "' is not a valid floating point value."));
}

TEST_F(GuiTest, StartupErrorBoxNamesTheErrorClass) {
    watchdog->Expect();
    Application().ShowStartupError(EOutOfResources(SOutOfResources));
    ASSERT_EQ(watchdog->Seen().size(), 1u);
    EXPECT_EQ(watchdog->Seen()[0].Title, "Application Error");
    EXPECT_EQ(watchdog->Seen()[0].Text,
              "Exception EOutOfResources: Cannot create shell notification icon.");
    EXPECT_EQ(watchdog->Seen()[0].Icon, QMessageBox::Critical);
}

TEST_F(GuiTest, MinimizeAndRestoreRaiseTheEvents) {
    EXPECT_EQ(Application().MainForm(), form);
    EXPECT_EQ(Application().TaskbarWindow(), form->window());
    int minimized = 0, restored = 0;
    Application().OnMinimize = [&minimized] { ++minimized; };
    Application().OnRestore = [&restored] { ++restored; };
    form->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(minimized, 1);
    EXPECT_EQ(restored, 0);
    form->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(restored, 1);
    form->setWindowState(Qt::WindowMaximized); // neither a minimize nor a restore
    EXPECT_EQ(minimized + restored, 2);
    Application().OnMinimize = nullptr;
    Application().OnRestore = nullptr;
    form->setWindowState(Qt::WindowMinimized); // unbound: nothing happens
    form->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(minimized + restored, 2);
}

// The message loop's exit code when `act` runs inside it; 99 when the loop
// was still running a while later.
int ExitCodeAfter(const std::function<void()>& act) {
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stillRunning.start(500);
    QTimer::singleShot(0, act);
    return Application().Exec();
}

TEST_F(GuiTest, ClosingTheMainWindowEndsTheLoopWithCodeZero) {
    ConvTbl2::AboutBox = new ConvTbl2::TAboutBox();
    const struct {
        const char* Way;
        std::function<void(ConvTbl1::TfrmMain&)> Do;
        int Code;
    } cases[] = {
        {"close box", [](ConvTbl1::TfrmMain& f) { f.close(); }, 0},
        {"File > Exit", [](ConvTbl1::TfrmMain& f) { f.Exit1->trigger(); }, 0},
        {"tray menu Quit", [](ConvTbl1::TfrmMain& f) { f.Quit1->trigger(); }, 0},
        // The About box does not hold the program back...
        {"Exit with the About box open",
         [](ConvTbl1::TfrmMain& f) {
             f.About1->trigger();
             f.Exit1->trigger();
         },
         0},
        // ...and closing it, or any window but the main one, ends nothing.
        {"the About box's close box",
         [](ConvTbl1::TfrmMain& f) {
             f.About1->trigger();
             ConvTbl2::AboutBox->close();
         },
         99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Way);
        ConvTbl1::TfrmMain& f = NewMainWindow();
        EXPECT_EQ(ExitCodeAfter([&] { c.Do(f); }), c.Code);
        EXPECT_EQ(f.isVisible(), c.Code != 0);
        ConvTbl2::AboutBox->hide();
    }
    delete ConvTbl2::AboutBox;
    ConvTbl2::AboutBox = nullptr;
}

} // namespace
