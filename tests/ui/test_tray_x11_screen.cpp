// The screen growing under a docked icon (a laptop docked, `xrandr`): an icon
// past the old edge is on the screen now, and minimizing hides to it. Needs a
// server whose screen can grow (test_tray_x11_screen runs it under Xephyr,
// with ZORVIK_TEST_GROW_SCREEN naming the larger size).
#include "TrayX11Fixture.h"

#include <QAction>
#include <QProcess>

#include <xcb/xcb.h>

namespace {

QSize RootSize(xcb_connection_t* C, const xcb_screen_t* Screen) {
    auto* g = xcb_get_geometry_reply(C, xcb_get_geometry(C, Screen->root), nullptr);
    const QSize size = g ? QSize(g->width, g->height) : QSize();
    std::free(g);
    return size;
}

class TrayX11Screen : public TrayX11 {};

TEST_F(TrayX11Screen, AnIconPastTheOldEdgeCountsOnceTheScreenGrows) {
    const QByteArray grown = qgetenv("ZORVIK_TEST_GROW_SCREEN");
    if (grown.isEmpty()) GTEST_SKIP() << "needs a screen that can grow (test_tray_x11_screen)";
    const QSize before = RootSize(Host().Connection(), Host().Screen());
    // The panel sits past the screen's right edge, where a larger screen will reach.
    Host().MovePanel(static_cast<std::int16_t>(before.width() + 40), 0);
    ASSERT_TRUE(WaitFor([&] { return !IconShown(); }));
    Minimize();
    EXPECT_FALSE(Hidden());
    form->setWindowState(Qt::WindowNoState);

    ASSERT_EQ(QProcess::execute("xrandr", {"-s", QString::fromLatin1(grown)}), 0);
    ASSERT_TRUE(WaitFor([&] { return RootSize(Host().Connection(), Host().Screen()) != before; }));
    EXPECT_TRUE(WaitFor([&] { return IconShown(); }));
    Minimize();
    EXPECT_TRUE(Hidden());
    // Nothing brings it back but the user.
    Settle();
    EXPECT_TRUE(Hidden());
    form->pmnuRestore->trigger();
    EXPECT_TRUE(form->isVisible());
}

} // namespace
