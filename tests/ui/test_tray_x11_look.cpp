// What the user sees of the docked icon, through the real main window beside
// a tray of the test's own: the icon drawn sharp to the full slot the tray
// gives it (and a slot too small to see counts as no icon), a panel that
// hides itself still holding the icon, the tray's ARGB visual followed when it
// changes, the icon's menu opening next to it at any device pixel ratio, and
// a tray's enormous slot or flood of messages costing a bounded drawing.
// Run at ratios 1 and 2, and on a 16-bit display.
#include "TrayX11Fixture.h"
#include "trayicon/xembed/XEmbedGeometry.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <bit>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

class TrayX11Look : public TrayX11 {
protected:
    // The server's pixel value for a colour on the root visual.
    std::uint32_t Raw(QRgb Colour) const {
        std::uint32_t raw = 0;
        const auto put = [&](int value, std::uint32_t mask) {
            const int bits = std::popcount(mask);
            raw |= (std::uint32_t(value) >> (8 - bits)) << std::countr_zero(mask);
        };
        put(qRed(Colour), visual_->red_mask);
        put(qGreen(Colour), visual_->green_mask);
        put(qBlue(Colour), visual_->blue_mask);
        return raw;
    }
    // How many of the slot's pixels differ from the program's icon drawn at
    // the slot's size (the application's icon, which the tray shows), centred
    // in its largest square, over the tray's black. With `Seen`, only the
    // slot's top left part of that size is compared.
    int Differences(QSize Slot, QSize Seen = {}) {
        QImage want(Slot, QImage::Format_RGB32);
        want.fill(Qt::black);
        {
            QPainter p(&want);
            const int side = std::min(Slot.width(), Slot.height());
            Application().Icon().paint(
                &p, QRect((Slot.width() - side) / 2, (Slot.height() - side) / 2, side, side));
        }
        Host().RaisePanel();
        if (!Seen.isEmpty()) {
            want = want.copy(QRect(QPoint(0, 0), Seen));
            Slot = Seen;
        }
        const std::vector<std::uint8_t> bytes = Host().IconPixels(
            static_cast<std::uint16_t>(Slot.width()), static_cast<std::uint16_t>(Slot.height()));
        const int bpp = BitsPerPixel() / 8;
        const std::size_t row = bytes.size() / std::size_t(std::max(1, Slot.height()));
        if (bytes.empty() || row < std::size_t(Slot.width() * bpp))
            return Slot.width() * Slot.height();
        const bool msb =
            xcb_get_setup(Host().Connection())->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        const std::uint32_t depthMask =
            Host().Screen()->root_depth >= 32 ? ~0u : (1u << Host().Screen()->root_depth) - 1;
        int wrong = 0;
        for (int y = 0; y < Slot.height(); ++y)
            for (int x = 0; x < Slot.width(); ++x) {
                std::uint32_t got = 0;
                for (int b = 0; b < bpp; ++b) {
                    const std::uint8_t byte =
                        bytes[std::size_t(y) * row + std::size_t(x * bpp + b)];
                    got |= std::uint32_t(byte) << (8 * (msb ? bpp - 1 - b : b));
                }
                wrong += (got & depthMask) != Raw(want.pixel(x, y));
            }
        return wrong;
    }
    // How many pixels of the icon window's top left part are not zero (on
    // an ARGB visual: not fully transparent).
    int Drawn(QSize Part) {
        Host().RaisePanel();
        const std::vector<std::uint8_t> bytes = Host().IconPixels(
            static_cast<std::uint16_t>(Part.width()), static_cast<std::uint16_t>(Part.height()));
        int drawn = 0;
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
            drawn += bytes[i] || bytes[i + 1] || bytes[i + 2] || bytes[i + 3];
        return drawn;
    }
    int BitsPerPixel() {
        const xcb_setup_t* setup = xcb_get_setup(Host().Connection());
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == Host().Screen()->root_depth) return f.data->bits_per_pixel;
        return 32;
    }
    void SetUp() override {
        TrayX11::SetUp();
        for (auto d = xcb_screen_allowed_depths_iterator(Host().Screen()); d.rem;
             xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == Host().Screen()->root_visual) visual_ = v.data;
        ASSERT_NE(visual_, nullptr);
    }
    const xcb_visualtype_t* visual_ = nullptr;
};

// The tray decides the slot: whatever it is, the icon fills it, drawn at that
// size (sharp, not scaled from another size); a slot too small to see is no
// icon, and minimizing then keeps the window.
TEST_F(TrayX11Look, TheIconFillsItsSlotSharpAndASpeckIsNoIcon) {
    for (QSize slot : {QSize(1, 1), QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32),
                       QSize(48, 48), QSize(22, 30)}) {
        SCOPED_TRACE(std::to_string(slot.width()) + "x" + std::to_string(slot.height()));
        Host().ResizeIcon(static_cast<std::uint16_t>(slot.width()),
                          static_cast<std::uint16_t>(slot.height()));
        const bool visible = slot.width() >= 8;
        ASSERT_TRUE(WaitFor([&] { return IconShown() == visible; }));
        if (visible) {
            EXPECT_TRUE(WaitFor([&] { return Differences(slot) == 0; }))
                << Differences(slot) << " pixels differ";
        }
        Minimize();
        EXPECT_EQ(Hidden(), visible);
        form->pmnuRestore->trigger();
        ASSERT_TRUE(form->isVisible());
    }
}

// The most memory this process has held at once, in kB.
long PeakResidentKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long kb = 0;
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    if (status) std::fclose(status);
    return kb;
}

// A tray may give the icon's window any size: an enormous slot gets the
// icon drawn at MaxIconSide in its top left corner, which the panel shows,
// at the cost of a large slot, on the screen's visual and on the tray's
// ARGB one (an 8192-pixel square on the ARGB visual took half a gigabyte at
// its peak: the slot's picture twice over).
TEST_F(TrayX11Look, AnEnormousSlotGetsAnIconOfBoundedSize) {
    constexpr std::uint16_t side = 8192;
    // The panel (200 x 60, the icon at 4, 4) shows the part looked at.
    const QSize seen(192, 52);
    for (const bool argb : {false, true}) {
        SCOPED_TRACE(argb ? "the tray's ARGB visual" : "the screen's visual");
        if (argb) {
            if (!Host().ArgbVisual()) GTEST_SKIP() << "this X server has no 32-bit visual";
            Host().OfferVisual(Host().ArgbVisual());
            ASSERT_TRUE(WaitFor([&] { return Host().IconDepth() == 32 && IconShown(); }));
        }
        Host().ResizeIcon(22, 22);
        const int small = Drawn(seen);
        const long before = PeakResidentKb();
        Host().ResizeIcon(side, side);
        // Drawn anew, to the largest size it takes.
        if (argb)
            EXPECT_TRUE(WaitFor([&] { return Drawn(seen) > small; }));
        else
            EXPECT_TRUE(
                WaitFor([&] { return Differences(QSize(MaxIconSide, MaxIconSide), seen) == 0; }));
        const long grew = PeakResidentKb() - before;
        std::cout << "an " << side << "-pixel slot: the peak grew by " << grew << " kB\n";
        // The picture of the drawn part, twice over, is half a megabyte.
        EXPECT_LT(grew, 64 * 1024);
        EXPECT_TRUE(IconShown());
    }
}

// A tray that floods the icon with embedding messages and resizes: the
// flood is taken in as a whole, and the icon ends drawn to the last slot.
// (How long that took is printed; speed is not judged here.)
TEST_F(TrayX11Look, AFloodOfMessagesAndResizesEndsOnTheLastSlot) {
    QElapsedTimer took;
    took.start();
    Host().Flood(20000, QSize(22, 22), QSize(30, 30));
    EXPECT_TRUE(WaitFor([&] { return Differences(QSize(30, 30)) == 0; }));
    std::cout << "20000 messages and resizes taken in in " << took.elapsed() << " ms\n";
    EXPECT_TRUE(IconShown());
}

// A panel that hides itself (tint2 with autohide unmaps its window) comes
// back under the pointer with the icon: the icon is still a way back.
TEST_F(TrayX11Look, AnAutohidingPanelStillHoldsTheWindow) {
    Host().HidePanel();
    Settle();
    EXPECT_TRUE(IconShown());
    Minimize();
    EXPECT_TRUE(Hidden());
    Host().ShowPanel();
    Settle();
    EXPECT_TRUE(Hidden());
    form->pmnuRestore->trigger();
    EXPECT_TRUE(form->isVisible());
}

// X reports the pointer in device pixels; the menu is placed in Qt's logical
// ones. At a device pixel ratio of 2 it must still open at the icon, not at
// twice its position.
TEST_F(TrayX11Look, TheMenuOpensNextToTheIcon) {
    const double ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    Host().MovePanel(400, 300);
    ASSERT_TRUE(WaitFor([&] { return IconShown(); }));
    Minimize();
    ASSERT_TRUE(Hidden());
    const QPoint device(409, 309); // inside the icon, which sits at 404,304
    Host().Click(3, static_cast<std::int16_t>(device.x()), static_cast<std::int16_t>(device.y()));
    ASSERT_TRUE(WaitFor([&] { return form->pmnuTrayIcon->isVisible(); }));
    const QPoint at = form->pmnuTrayIcon->pos();
    const QPoint want(int(device.x() / ratio), int(device.y() / ratio));
    EXPECT_LE((at - want).manhattanLength(), 2)
        << "menu at " << at.x() << "," << at.y() << ", icon at " << want.x() << "," << want.y();
    form->pmnuTrayIcon->hide();
    form->pmnuRestore->trigger();
}

// A tray that starts offering an ARGB visual after docking (its compositor
// started): the icon is docked again on that visual, and a window hidden to
// the tray meanwhile stays hidden.
TEST_F(TrayX11Look, TheTraysNewVisualIsFollowed) {
    const xcb_visualid_t argb = Host().ArgbVisual();
    if (!argb) GTEST_SKIP() << "this X server has no 32-bit visual";
    Minimize();
    ASSERT_TRUE(Hidden());
    shows.Shows = shows.Spontaneous = 0;
    Host().OfferVisual(argb);
    EXPECT_TRUE(WaitFor([&] { return Host().Docks() == 2 && Host().IconDepth() == 32; }));
    EXPECT_TRUE(WaitFor([&] { return IconShown(); }));
    Settle();
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(shows.Shows + shows.Spontaneous, 0);
    form->pmnuRestore->trigger();
}

} // namespace
