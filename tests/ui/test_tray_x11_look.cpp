// What the user sees of the docked icon, through the real main window beside
// a tray of the test's own: the icon drawn sharp to the full slot the tray
// gives it (and a slot too small to see counts as no icon), a panel that
// hides itself still holding the icon, the tray's ARGB visual followed when it
// changes, and the icon's menu opening next to it at any device pixel ratio.
// Run at ratios 1 and 2, and on a 16-bit display.
#include "TrayX11Fixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <bit>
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
    // in its largest square, over the tray's black.
    int Differences(QSize Slot) {
        QImage want(Slot, QImage::Format_RGB32);
        want.fill(Qt::black);
        {
            QPainter p(&want);
            const int side = std::min(Slot.width(), Slot.height());
            Application().Icon().paint(
                &p, QRect((Slot.width() - side) / 2, (Slot.height() - side) / 2, side, side));
        }
        Host().RaisePanel();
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
