// The Linux notification area where no XEmbed tray can be reached (Qt's
// offscreen platform): Qt's tray icon activations become the mouse messages
// the component expects, and with no tray to show the icon a minimize leaves
// the taskbar window alone.
#include "QtNotificationArea.h"
#include "TrayIcon.h"
#include "XEmbedHost.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::TrayIcon;
using Log = std::vector<std::string>;

namespace {

struct QtArea : ::testing::Test {
    QWidget window;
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
        link.Run = [this](const std::function<void()>& f) {
            try {
                f();
            } catch (const std::exception& e) {
                log.push_back(std::string("error ") + e.what());
            }
        };
        area = std::make_unique<TQtNotificationArea>(link);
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
    void TearDown() override {
        tray.reset();
        area.reset();
    }
    QSystemTrayIcon* SystemIcon() const { return area->findChild<QSystemTrayIcon*>(); }
};

} // namespace

TEST_F(QtArea, ActivationsBecomeMouseMessages) {
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        Log events;
    };
    const Case cases[] = {
        {QSystemTrayIcon::Trigger, {"down 0 8", "click", "up 0 8"}},
        {QSystemTrayIcon::DoubleClick, {"dblclick"}},
        {QSystemTrayIcon::Context, {"down 1 16", "up 1 16"}},
        {QSystemTrayIcon::MiddleClick, {"down 2 32", "up 2 32"}},
        {QSystemTrayIcon::Unknown, {}},
    };
    ASSERT_NE(SystemIcon(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        log.clear();
        emit SystemIcon()->activated(c.reason);
        EXPECT_EQ(log, c.events);
    }
}

TEST_F(QtArea, TipAndIconReachTheTrayIcon) {
    EXPECT_EQ(SystemIcon()->toolTip(), "Zorvik");
    EXPECT_FALSE(SystemIcon()->icon().isNull());
    tray->SetHint("Press Mouse Right Button");
    EXPECT_EQ(SystemIcon()->toolTip(), "Press Mouse Right Button");
    tray->SetHint("");
    EXPECT_EQ(SystemIcon()->toolTip(), "");
    tray.reset();
    EXPECT_EQ(SystemIcon(), nullptr); // removed with the component
}

TEST_F(QtArea, RequestsForUnknownIconsFail) {
    TNotifyIconData d = tray->TrayData();
    EXPECT_FALSE(area->ShellNotifyIcon(NIM_ADD, d)); // already there
    d.uID = 5;
    EXPECT_FALSE(area->ShellNotifyIcon(NIM_MODIFY, d));
    EXPECT_FALSE(area->ShellNotifyIcon(NIM_DELETE, d));
}

TEST_F(QtArea, WithNoTrayToShowTheIconMinimizeKeepsTheWindow) {
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_FALSE(area->IconShown());
    appMinimize(); // the application's minimize event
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
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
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
TEST(XButtonMessages, DoubleClicksWithinTheInterval) {
    struct Press {
        std::uint8_t Button;
        std::uint32_t Time;
        std::uint32_t Message;
    };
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
        TXButtonMessages buttons;
        for (const Press& p : c.Presses)
            EXPECT_EQ(buttons.Press(p.Button, p.Time, 400), p.Message);
    }
    EXPECT_EQ(TXButtonMessages::Release(1), WM_LBUTTONUP);
    EXPECT_EQ(TXButtonMessages::Release(2), WM_MBUTTONUP);
    EXPECT_EQ(TXButtonMessages::Release(3), WM_RBUTTONUP);
    EXPECT_EQ(TXButtonMessages::Release(5), 0u);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
