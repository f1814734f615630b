// The Linux notification area where no XEmbed tray can be reached (Qt's
// offscreen platform), on its StatusNotifierItem path: Qt's tray icon
// activations become the mouse messages the component expects, the icon
// follows its host as it comes and goes, and a window hidden to the tray is
// never left there without an icon.
#include "trayicon/TrayIcon.h"
#include "trayicon/linux/ClickSequence.h"
#include "trayicon/linux/QtNotificationArea.h"
#include "trayicon/sni/StatusNotifierWatch.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::TrayIcon;
using Log = std::vector<std::string>;

namespace {

// The session bus as the area sees it, set by the test.
struct FakeWatch : TStatusNotifierWatch {
    // The first argument stays true, so these tests vary only whether a host is ready and whether
    // it shows the item.
    void Set(bool HostReady, bool ItemShown) { SetState(true, HostReady, ItemShown); }
};

// Stands in for the application around a real area and component. Tests drive it through
// watch->Set, the Qt icon's activated signal and appMinimize, then read the log, the window's
// state and the area's current Qt icon.
struct QtArea : ::testing::Test {
    QWidget window;
    FakeWatch* watch = new FakeWatch; // the area takes it over
    std::function<void()> appMinimize, appRestore;
    Log log;
    std::unique_ptr<TQtNotificationArea> area;
    std::unique_ptr<TTrayIcon> tray;

    void SetUp() override {
        TTrayApplicationLink link;
        link.Title = [] { return QString("Zorvik"); };
        link.Icon = [] {
            QPixmap p(16, 16);
            p.fill(Qt::blue);
            return QIcon(p);
        };
        link.TaskbarWindow = [this] { return &window; };
        link.SetOnMinimize = [this](std::function<void()> f) { appMinimize = std::move(f); };
        link.SetOnRestore = [this](std::function<void()> f) { appRestore = std::move(f); };
        // An exception from a handler becomes a log entry instead of escaping through Qt's signal
        // delivery, which does not support that. An unexpected error therefore shows up as a
        // mismatch wherever a test compares the log.
        link.Run = [this](const std::function<void()>& f) {
            try {
                f();
            } catch (const std::exception& e) {
                log.push_back(std::string("error ") + e.what());
            }
        };
        // A host with the icon registered, unless a test says otherwise.
        watch->Set(true, true);
        area = std::make_unique<TQtNotificationArea>(link, nullptr, watch);
        // The component needs a living area to register with. Its handlers are assigned only
        // afterwards, so they log nothing during creation.
        tray = std::make_unique<TTrayIcon>(nullptr, *area);
        tray->OnClick = [this](TObject*) { log.push_back("click"); };
        tray->OnDblClick = [this](TObject*) { log.push_back("dblclick"); };
        tray->OnMinimize = [this](TObject*) { log.push_back("OnMinimize"); };
        tray->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int, int) {
            log.push_back("down " + std::to_string(int(b)) + " " + std::to_string(s.Bits()));
        };
        tray->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int, int) {
            log.push_back("up " + std::to_string(int(b)) + " " + std::to_string(s.Bits()));
        };
    }
    // The component goes first because it removes its icon through the area. A test may already
    // have reset it, and resetting an empty pointer does nothing.
    void TearDown() override {
        tray.reset();
        area.reset();
    }
    // Looked up afresh on each call, and null when there is no icon. The area drops its icon when
    // the host goes and has one again when a host comes, so a pointer kept across watch->Set could
    // dangle.
    QSystemTrayIcon* SystemIcon() const { return area->findChild<QSystemTrayIcon*>(); }
    // The window is shown first, so that a later isVisible() of false proves the area hid it. It
    // is already minimized when the handler runs.
    void Minimize() {
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        appMinimize(); // the application's minimize event
    }
};

} // namespace

// Clicks a StatusNotifierItem host reports whole, in messages by number, as
// the component reads them.
TEST(ClickSequence, ClicksAndDoubleClicksAsTheSystemReportsThem) {
    enum class A { Primary, Double, Context, Secondary };
    struct Case {
        const char* name;
        std::vector<std::pair<A, std::int64_t>> activations; // at milliseconds
        std::vector<std::uint32_t> messages;
    };
    constexpr std::uint32_t interval = 500;
    // Left down, up and double click are 513, 514 and 515; the right button uses 516 to 518 and
    // the middle one 519 to 521. The interval is inclusive: a gap of 500 makes a double click, 501
    // does not. In the row with a host's own report, four activations give three pairs of
    // messages: the one at 201, just after the double click at 200, adds nothing, and the one at
    // 260 starts a new click.
    const Case cases[] = {
        {"a click is a press and a release", {{A::Primary, 0}}, {513, 514}},
        {"a second click within the interval is the double click, with its release",
         {{A::Primary, 0}, {A::Primary, 500}},
         {513, 514, 515, 514}},
        {"a second click past the interval is a click of its own",
         {{A::Primary, 0}, {A::Primary, 501}},
         {513, 514, 513, 514}},
        {"a host's own report of the double click after its two clicks adds nothing",
         {{A::Primary, 0}, {A::Primary, 200}, {A::Primary, 201}, {A::Primary, 260}},
         {513, 514, 515, 514, 513, 514}},
        {"a double click reported as such (Qt's own XEmbed icon) brings its release",
         {{A::Primary, 0}, {A::Double, 150}},
         {513, 514, 515, 514}},
        {"right and middle double clicks",
         {{A::Context, 0}, {A::Context, 100}, {A::Secondary, 900}, {A::Secondary, 1000}},
         {516, 517, 518, 517, 519, 520, 521, 520}},
        {"clicks of two buttons are no double click",
         {{A::Primary, 0}, {A::Context, 100}, {A::Primary, 200}},
         {513, 514, 516, 517, 513, 514}},
        {"a clock that went back starts a new click",
         {{A::Primary, 1000}, {A::Primary, 900}},
         {513, 514, 513, 514}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TClickSequence clicks;
        std::vector<std::uint32_t> messages;
        for (auto [what, at] : c.activations) {
            // Times are unsigned 32-bit milliseconds. Taken that way, going from 1000 back to 900
            // is a gap of 4294967196, far beyond the interval.
            const auto time = static_cast<std::uint32_t>(at);
            const TMouseButton button = what == A::Context     ? TMouseButton::mbRight
                                        : what == A::Secondary ? TMouseButton::mbMiddle
                                                               : TMouseButton::mbLeft;
            for (std::uint32_t m : what == A::Double ? clicks.DoubleClick(button, time)
                                                     : clicks.Click(button, time, interval))
                messages.push_back(m);
        }
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(QtArea, ActivationsBecomeMouseMessages) {
    // Long enough that the test's own speed cannot split a double click.
    QApplication::setDoubleClickInterval(60000);
    ASSERT_NE(SystemIcon(), nullptr);
    for (auto reason :
         {QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger, QSystemTrayIcon::Context,
          QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown})
        emit SystemIcon()->activated(reason);
    // The first Trigger gives down, click and up. The second gives only dblclick and up, because
    // the double click takes the place of a press. Context and MiddleClick give a down and an up
    // each, and Unknown adds nothing.
    EXPECT_EQ(log, (Log{"down 0 8", "click", "up 0 8", "dblclick", "up 0 8", "down 1 16", "up 1 16",
                        "down 2 32", "up 2 32"}));
}

TEST_F(QtArea, TipAndIconReachTheTrayIcon) {
    EXPECT_EQ(SystemIcon()->toolTip(), "Zorvik");
    EXPECT_FALSE(SystemIcon()->icon().isNull());
    tray->SetHint("Press Mouse Right Button");
    EXPECT_EQ(SystemIcon()->toolTip(), "Press Mouse Right Button");
    // Clearing a hint that was set empties the tip; it does not bring back the title shown at the
    // start.
    tray->SetHint("");
    EXPECT_EQ(SystemIcon()->toolTip(), "");
    tray.reset();
    EXPECT_EQ(SystemIcon(), nullptr); // removed with the component
}

TEST_F(QtArea, RequestsForUnknownIconsFail) {
    TNotifyIconData d = tray->TrayData();
    EXPECT_FALSE(area->ShellNotifyIcon(NIM_ADD, d)); // already there
    // Only the id differs from the registered record, so the failures below come from the id
    // alone.
    d.uID = 5;
    EXPECT_FALSE(area->ShellNotifyIcon(NIM_MODIFY, d));
    EXPECT_FALSE(area->ShellNotifyIcon(NIM_DELETE, d));
}

TEST_F(QtArea, UntilTheHostListsTheIconMinimizeKeepsTheWindow) {
    watch->Set(true, false); // registered with no answer yet
    ASSERT_NE(SystemIcon(), nullptr);
    Minimize();
    // The Qt icon exists, yet it does not count as shown until the host lists it. Hiding the
    // window depends on this answer, while OnMinimize fires either way.
    ASSERT_FALSE(area->IconShown());
    EXPECT_EQ(log, Log{"OnMinimize"});
    EXPECT_TRUE(window.isVisible());

    // A right press while the window is shown opens no menu.
    QMenu menu;
    auto popup = std::make_shared<TQtPopupMenu>(&menu);
    tray->SetPopupMenu(popup);
    emit SystemIcon()->activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(menu.isVisible());

    tray->RestoreFromTray();
    EXPECT_TRUE(window.isVisible());
    // Qt reports a minimized window as visible too, so isVisible() alone would not prove that the
    // window was restored.
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
}

TEST_F(QtArea, TheIconFollowsItsHost) {
    struct Step {
        const char* what;
        bool hostReady, itemShown;
        bool icon, shown;
    };
    // The steps run on one area, each from the state the last one left, starting from a listed
    // icon. The icon exists whenever a host is ready; it counts as shown only once it is listed as
    // well.
    const Step steps[] = {
        {"the host goes", false, false, false, false},
        {"a host comes", true, false, true, false},
        {"it lists the icon", true, true, true, true},
        {"it goes again", false, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        watch->Set(s.hostReady, s.itemShown);
        EXPECT_EQ(SystemIcon() != nullptr, s.icon);
        EXPECT_EQ(area->IconShown(), s.shown);
    }
}

TEST_F(QtArea, AWindowHiddenToTheTrayComesBackWhenTheHostGoes) {
    for (auto [hostReady, itemShown] : {std::pair{false, false}, std::pair{true, false}}) {
        SCOPED_TRACE(hostReady ? "the host forgot the icon" : "the watcher went");
        // The first round ends with no host, and Minimize would then leave the window visible, so
        // each round first restores a listed icon.
        watch->Set(true, true);
        Minimize();
        ASSERT_FALSE(window.isVisible()) << "hidden to the tray";
        watch->Set(hostReady, itemShown);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    }
}

TEST_F(QtArea, TheHostDrawsTheTrayMenu) {
    QMenu menu;
    QAction* restore = menu.addAction("Restore");
    menu.addSeparator();
    menu.addAction("Quit");
    area->SetTrayMenu(&menu);
    ASSERT_NE(SystemIcon()->contextMenu(), nullptr);
    // This compares QAction pointers: the host's menu holds the very same actions, separator
    // included, so triggering one there runs the slots connected to the original.
    EXPECT_EQ(SystemIcon()->contextMenu()->actions(), menu.actions());

    int restores = 0;
    QObject::connect(restore, &QAction::triggered, [&] { ++restores; });
    SystemIcon()->contextMenu()->actions().front()->trigger();
    EXPECT_EQ(restores, 1);

    // A new host gets a menu of its own with the same entries.
    watch->Set(false, false);
    // SetTrayMenu is not called again, so the area itself must carry the menu over to the new
    // icon.
    watch->Set(true, true);
    ASSERT_NE(SystemIcon()->contextMenu(), nullptr);
    EXPECT_EQ(SystemIcon()->contextMenu()->actions(), menu.actions());
}

TEST_F(QtArea, AnIconRemovedByItsOwnDoubleClickGoesSafely) {
    QApplication::setDoubleClickInterval(60000);
    // The handler destroys the component that is calling it, and its own function object with it.
    // Nothing of either may be used after it returns, not even to deliver the release.
    tray->OnDblClick = [this](TObject*) { tray.reset(); };
    emit SystemIcon()->activated(QSystemTrayIcon::Trigger);
    // The double click's release is still to come when the icon goes.
    emit SystemIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(tray, nullptr);
    // An object given to deleteLater is freed only when its deferred delete is delivered. No event
    // loop runs here, so the test delivers it by hand before looking for the icon.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SystemIcon(), nullptr);
}

TEST_F(QtArea, SessionEndRemovesTheIcon) {
    area->SessionEnding();
    EXPECT_NE(SystemIcon(), nullptr); // asked only: the session may yet go on
    area->SessionEnded();
    EXPECT_EQ(SystemIcon(), nullptr);
}

TEST_F(QtArea, ComponentGoneUnbindsTheApplication) {
    tray.reset();
    log.clear();
    appMinimize(); // still callable, reaches nothing
    EXPECT_TRUE(log.empty());
}

// X button presses as the docked icon reports them: a second press of the
// same button within the interval is the double click, and a third press
// starts over, so a double click reads down, up, double click, up.
TEST(ClickSequence, XPressesDoubleClickWithinTheInterval) {
    struct Press {
        std::uint8_t Button;
        std::uint32_t Time;
        std::uint32_t Message;
    };
    // The interval passed below is 400 and inclusive: 1400 - 1000 makes a double click, 1401 -
    // 1000 does not. In the wrap row, 0x10 - 0xFFFFFF00 in 32 bits is 0x110, or 272, so the
    // presses still pair up. X numbers the left, middle and right buttons 1, 2 and 3.
    const struct {
        const char* Name;
        std::vector<Press> Presses;
    } cases[] = {
        {"double click", {{1, 1000, WM_LBUTTONDOWN}, {1, 1400, WM_LBUTTONDBLCLK}}},
        {"too slow", {{1, 1000, WM_LBUTTONDOWN}, {1, 1401, WM_LBUTTONDOWN}}},
        {"triple", {{1, 0, WM_LBUTTONDOWN}, {1, 10, WM_LBUTTONDBLCLK}, {1, 20, WM_LBUTTONDOWN}}},
        {"other button", {{1, 0, WM_LBUTTONDOWN}, {3, 10, WM_RBUTTONDOWN}}},
        {"right and middle",
         {{3, 0, WM_RBUTTONDOWN}, {3, 5, WM_RBUTTONDBLCLK}, {2, 9, WM_MBUTTONDOWN}}},
        {"server time wraps", {{2, 0xFFFFFF00u, WM_MBUTTONDOWN}, {2, 0x10, WM_MBUTTONDBLCLK}}},
        {"wheel has no message", {{4, 0, 0}, {1, 1, WM_LBUTTONDOWN}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TClickSequence clicks;
        for (const Press& p : c.Presses) {
            TMouseButton button{};
            // FromXButton fills in the button and returns false for one without a mouse message.
            // Press is then skipped, so a wheel step leaves the click history alone.
            const std::uint32_t message = TClickSequence::FromXButton(p.Button, button)
                                              ? clicks.Press(button, p.Time, 400)
                                              : 0;
            EXPECT_EQ(message, p.Message);
        }
    }
    // Release is called without a TClickSequence object: a button's release message does not
    // depend on earlier presses.
    const auto release = [](std::uint8_t x) {
        TMouseButton button{};
        return TClickSequence::FromXButton(x, button) ? TClickSequence::Release(button) : 0u;
    };
    EXPECT_EQ(release(1), WM_LBUTTONUP);
    EXPECT_EQ(release(2), WM_MBUTTONUP);
    EXPECT_EQ(release(3), WM_RBUTTONUP);
    EXPECT_EQ(release(5), 0u);
}

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. The
    // application must also exist before any fixture creates its QWidget.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
