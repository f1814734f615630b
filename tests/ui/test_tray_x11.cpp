// The tray icon through the real application object and main window, on X11,
// against a small XEmbed tray of the test's own (FakeTrayHost.h) that can
// misbehave on purpose: never map the icon, never say it embedded it, let it
// go, destroy it, die, or lose the tray to a second tray. Whatever the tray
// does, the main window is never left unreachable, a restore raises its
// events once, and Quit never shows the window again.
#include "TrayX11Fixture.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWindowStateChangeEvent>

namespace {

TEST_F(TrayX11, DocksAsTheProtocolSays) {
    EXPECT_EQ(Host().InfoVersion(), 0u);
    EXPECT_EQ(Host().InfoFlags(), 1u); // XEMBED_MAPPED: the host maps it
    EXPECT_FALSE(Host().MappedBeforeEmbed());
    EXPECT_NE(Host().DockTime(), 0u); // a server time, not CurrentTime
}

TEST_F(TrayX11, RestoreRaisesItsEventsOnce) {
    Minimize();
    ASSERT_TRUE(Hidden());
    shows.Shows = shows.Spontaneous = 0;
    form->pmnuRestore->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(shows.Shows, 1);
}

TEST_F(TrayX11, QuitNeverShowsTheWindowAgain) {
    Minimize();
    ASSERT_TRUE(Hidden());
    shows.Shows = shows.Spontaneous = 0;
    // Quit from the icon's menu inside the message loop, then the program's
    // end as main() has it: the loop returns, the main window goes.
    QTimer::singleShot(0, form, [this] { form->Quit1->trigger(); });
    EXPECT_EQ(Application().Exec(), 0);
    delete form; // still the main window, as in main()
    form = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.Shows + shows.Spontaneous, 0);
    EXPECT_EQ(restores, 0);
}

// A handler that removes the icon from inside the icon's own mouse event: the
// icon leaves the tray at once, the program goes on, the release that was
// already on its way reaches nothing.
TEST_F(TrayX11, IconRemovedFromItsOwnEventHandler) {
    int downs = 0, ups = 0;
    form->TrayIcon1->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        ++downs;
        form->TrayIcon1->RemoveTrayEntry();
    };
    form->TrayIcon1->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    Host().Click();
    EXPECT_TRUE(WaitFor([&] { return downs == 1 && !IconShown(); }));
    Settle();
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(TrayX11, SameHostAnnouncingAgainKeepsTheIcon) {
    const xcb_window_t icon = Host().Icon();
    Host().Announce();
    Settle();
    EXPECT_EQ(Host().Docks(), 1);
    EXPECT_EQ(Host().Icon(), icon);
    EXPECT_TRUE(IconShown());
}

// What the host does to a docked icon while the window lives in the tray:
// every loss brings the window back, and nothing crashes.
TEST_F(TrayX11, IconLostWhileHiddenBringsTheWindowBack) {
    const struct {
        const char* Name;
        std::function<void(FakeHost&)> Lose;
    } cases[] = {
        {"unembedded by a live host", [](FakeHost& h) { h.Unembed(); }},
        {"unmapped by the host", [](FakeHost& h) { h.UnmapIcon(); }},
        {"destroyed by the host", [](FakeHost& h) { h.DestroyIcon(); }},
        {"host dies", [](FakeHost& h) { h.Die(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        hosts.clear();
        hosts.push_back(std::make_unique<FakeHost>());
        ASSERT_TRUE(WaitFor([&] { return IconShown(); }));
        Minimize();
        ASSERT_TRUE(Hidden());
        c.Lose(Host());
        EXPECT_TRUE(WaitFor([&] { return form->isVisible(); }));
        EXPECT_FALSE(IconShown());
        // Minimizing now is an ordinary minimize.
        Minimize();
        EXPECT_TRUE(form->isVisible());
        form->setWindowState(Qt::WindowNoState);
    }
}

std::vector<std::string> xcbErrors;
void RecordXcbErrors(QtMsgType, const QMessageLogContext&, const QString& Message) {
    if (Message.contains("XCB error")) xcbErrors.push_back(Message.toStdString());
}

// The tray destroying our window just before we withdraw it: no check could
// close that race, so the BadWindow it brings is ours to drop, not Qt's to log.
TEST_F(TrayX11, RacesWithTheTrayLogNothing) {
    xcbErrors.clear();
    // Qt 6.4 reports X errors in a category of its own, quiet unless asked.
    QLoggingCategory::setFilterRules("qt.qpa.xcb*=true");
    const QtMessageHandler previous = qInstallMessageHandler(RecordXcbErrors);
    Host().DestroyIcon();
    Host().Sync();
    form->TrayIcon1->RemoveTrayEntry(); // destroys a window that is gone
    // Anchored: a round trip on the program's own connection returns after
    // the error of the request before it, which Qt then takes in.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(xcbErrors, std::vector<std::string>{});
    EXPECT_TRUE(form->isVisible());
}

TEST_F(TrayX11, SecondHostTakingTheTrayGetsTheIcon) {
    hosts.push_back(std::make_unique<FakeHost>());
    EXPECT_TRUE(WaitFor([&] { return Host().Docks() == 1 && IconShown(); }));
    // The window still goes to the tray and comes back from it.
    Minimize();
    EXPECT_TRUE(Hidden());
    form->pmnuRestore->trigger();
    EXPECT_TRUE(form->isVisible());
    // The first host dying now changes nothing.
    hosts.front()->Die();
    Settle();
    EXPECT_TRUE(IconShown());
}

class TrayX11Unshown : public TrayX11, public testing::WithParamInterface<FakeHost::Behaviour> {
protected:
    FakeHost::Behaviour Behaviour() const override { return GetParam(); }
    bool ExpectDocked() const override { return GetParam().Map; }
};

// A host that never maps the icon leaves nothing on screen: minimizing must
// stay an ordinary minimize. One that maps it but never says it embedded it
// does show it, and the window may go to the tray.
TEST_P(TrayX11Unshown, MinimizeHidesOnlyWhileTheIconIsOnScreen) {
    WaitFor([&] { return Host().Docks() == 1; });
    Settle();
    EXPECT_EQ(IconShown(), GetParam().Map);
    Minimize();
    EXPECT_EQ(Hidden(), GetParam().Map);
    form->pmnuRestore->trigger();
    EXPECT_TRUE(form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Hosts, TrayX11Unshown,
                         testing::Values(FakeHost::Behaviour{false, true},
                                         FakeHost::Behaviour{false, false},
                                         FakeHost::Behaviour{true, false}));

// The session bus as the notification area sees it, set by the test.

} // namespace
