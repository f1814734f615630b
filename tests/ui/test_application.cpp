// The application object: title, error texts, the dispatcher, the start-up
// error box, and the main window's minimize and restore events.
#include "GuiTest.h"

#include "Application.h"
#include "Errors.h"

#include <QTest>

using namespace zorvik;

namespace {

TEST(ApplicationTitle, FromTheProgramFileName) {
    const struct {
        const char* Path;
        const char* Title;
    } cases[] = {
        {"/usr/bin/zorvik", "Zorvik"},
        {"ZORVIK.EXE", "Zorvik"},       // cut at the first dot, the rest lower case
        {"dir.d/conv.tbl.exe", "Conv"}, // the directory's dot does not count
        {"x", "X"},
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

} // namespace
