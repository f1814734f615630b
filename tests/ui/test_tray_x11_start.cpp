// The icon's place when the program starts before the desktop: a
// notification area of the test's own beside a session bus the test plays
// (a watch whose state it sets) and an XEmbed tray of its own.
#include "FakeTrayHost.h"

#include "trayicon/linux/QtNotificationArea.h"
#include "trayicon/sni/StatusNotifierWatch.h"
#include "trayicon/xembed/XEmbedTray.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace zorvik;

namespace {

struct FakeWatch : TStatusNotifierWatch {
    void Set(bool HostReady, bool ItemShown) { SetState(true, HostReady, ItemShown); }
};

// Runs the program's events and the host's until the condition holds.
bool PollUntil(FakeHost& Host, const std::function<bool()>& Condition, int Ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < Ms) {
        Host.Poll();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (Condition()) return true;
        QThread::msleep(5);
    }
    return Condition();
}

// A notification area of its own beside a session bus the test plays: the
// program started before the desktop, which then brings its XEmbed tray and
// (or not) its StatusNotifierWatcher.
class TrayX11Start : public testing::Test {
protected:
    void SetUp() override {
        TTrayApplicationLink link;
        link.Title = [] { return QString("Zorvik"); };
        link.Icon = [] { return QIcon(); };
        link.TaskbarWindow = [this] { return &window; };
        link.SetOnMinimize = [](std::function<void()>) {};
        link.SetOnRestore = [](std::function<void()>) {};
        link.Run = [](const std::function<void()>& f) { f(); };
        watch->Set(false, false); // the bus answered: no watcher yet
        area = std::make_unique<TQtNotificationArea>(link, nullptr, watch);
        TNotifyIconData data{};
        data.cbSize = sizeof data;
        data.hWnd = 1;
        data.uFlags = NIF_TIP;
        std::strcpy(data.szTip, "Zorvik");
        ASSERT_TRUE(area->ShellNotifyIcon(NIM_ADD, data));
    }
    QSystemTrayIcon* SystemIcon() const { return area->findChild<QSystemTrayIcon*>(); }

    QWidget window;
    FakeWatch* watch = new FakeWatch; // the area takes it over
    std::unique_ptr<TQtNotificationArea> area;
};

// GNOME on X11: the shell's XEmbed tray and its watcher come moments apart.
// The icon must not dock into the tray first and then become a
// StatusNotifierItem too: the extension would show both.
TEST_F(TrayX11Start, AWatcherFollowingTheTrayGetsTheOnlyIcon) {
    FakeHost host;
    PollUntil(
        host, [] { return false; }, 300);
    watch->Set(true, false);
    ASSERT_TRUE(PollUntil(
        host, [&] { return SystemIcon() != nullptr; }, 5000));
    watch->Set(true, true);
    PollUntil(
        host, [] { return false; }, 300);
    EXPECT_EQ(host.OurDocks(), 0);
    EXPECT_TRUE(area->IconShown());
}

// A tray with no watcher behind it gets the icon once the wait is over.
TEST_F(TrayX11Start, ATrayAloneGetsTheIconAfterAWhile) {
    FakeHost host;
    EXPECT_TRUE(PollUntil(
        host, [&] { return area->IconShown(); }, 30000));
    EXPECT_EQ(host.OurDocks(), 1);
    EXPECT_EQ(SystemIcon(), nullptr);
}

// GNOME Shell starting on a busy machine lists a new item 10 s and more after
// it appeared, while its XEmbed tray is there all along: the icon stays a
// StatusNotifierItem however long the listing takes, and never docks.
TEST_F(TrayX11Start, AnItemListedLateKeepsItsHost) {
    watch->Set(true, false);
    ASSERT_NE(SystemIcon(), nullptr);
    QTimer* grace = area->findChild<QTimer*>(QStringLiteral("XEmbedTrayGrace"));
    TXEmbedTray* tray = area->findChild<TXEmbedTray*>();
    ASSERT_NE(grace, nullptr);
    ASSERT_NE(tray, nullptr);
    bool graceOver = false;
    // Connected after the driver's own handler, so it runs after it.
    QObject::connect(grace, &QTimer::timeout, [&] { graceOver = true; });
    FakeHost host;
    // The new tray's grace runs out with the item still unlisted. That was
    // the last moment the icon could go to the tray: its window would be
    // made then and there, so none may exist now (nor a dock request).
    ASSERT_TRUE(PollUntil(
        host, [&] { return graceOver; }, 30000));
    EXPECT_EQ(tray->IconCount(), 0u);
    EXPECT_EQ(host.OurDocks(), 0);
    EXPECT_NE(SystemIcon(), nullptr);
    watch->Set(true, true);
    EXPECT_TRUE(PollUntil(
        host, [&] { return area->IconShown(); }, 5000));
    EXPECT_EQ(host.OurDocks(), 0);
    EXPECT_NE(SystemIcon(), nullptr);
}

} // namespace
