// The XEmbed side's pure parts, without a display: when a docked icon counts
// as seen, where the X server's positions are in Qt's coordinates, the icon's
// picture for its slot, and the server's pixel layouts.
#include "trayicon/xembed/TrayIconImage.h"
#include "trayicon/xembed/XEmbedGeometry.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorvik;

TEST(XEmbedGeometry, WhatCountsAsShown) {
    const QSize screen(1024, 768);
    const struct {
        const char* Name;
        TIconSlot Slot;
        bool Shown;
    } cases[] = {
        {"a 22 px slot in a tray", {true, true, {100, 0, 22, 22}, screen}, true},
        {"a 1 px slot shows nothing", {true, true, {100, 0, 1, 1}, screen}, false},
        {"7 px wide is too narrow to find", {true, true, {100, 0, 7, 22}, screen}, false},
        {"8 px is enough", {true, true, {100, 0, 8, 8}, screen}, true},
        {"a 22 x 30 slot", {true, true, {100, 0, 22, 30}, screen}, true},
        {"handed back to the root", {false, true, {100, 0, 22, 22}, screen}, false},
        {"unmapped by the tray", {true, false, {100, 0, 22, 22}, screen}, false},
        {"past the screen's right edge", {true, true, {1030, 0, 22, 22}, screen}, false},
        {"the same on a screen grown to 1600", {true, true, {1030, 0, 22, 22}, {1600, 768}}, true},
        {"only 4 px on the screen", {true, true, {1020, 0, 22, 22}, screen}, false},
        {"above the screen", {true, true, {100, -30, 22, 22}, screen}, false},
        // xembedsniproxy's container: mapped, sized, on screen, and never seen.
        {"in a see-through container", {true, true, {100, 0, 22, 22}, screen, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SlotShown(c.Slot), c.Shown);
    }
}

TEST(XEmbedGeometry, DevicePixelsToLogical) {
    const std::vector<TScreenScale> one{{QRect(0, 0, 512, 384), 2.0}};
    // A second screen to the right, scaled about its own corner.
    const std::vector<TScreenScale> two{{QRect(0, 0, 1024, 768), 1.0},
                                        {QRect(1024, 0, 640, 400), 2.0}};
    const struct {
        const char* Name;
        std::vector<TScreenScale> Screens;
        QPoint Device, Logical;
    } cases[] = {
        {"no scaling", {{QRect(0, 0, 1024, 768), 1.0}}, {600, 400}, {600, 400}},
        {"ratio 2", one, {600, 400}, {300, 200}},
        {"ratio 2, the last pixel", one, {1023, 767}, {511, 383}},
        {"first screen of two", two, {1000, 10}, {1000, 10}},
        {"second screen, ratio 2", two, {1024 + 600, 400}, {1024 + 300, 200}},
        {"ratio 1.5", {{QRect(0, 0, 800, 600), 1.5}}, {300, 150}, {200, 100}},
        {"on no screen", one, {5000, 5000}, {5000, 5000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DeviceToLogical(c.Device, c.Screens), c.Logical);
    }
}

namespace {

// An icon that fills its whole square with one colour: drawn to the full
// slot, every pixel of the square is that colour and none outside it.
QIcon FullSquareIcon(const QTemporaryDir& Dir) {
    const QString path = Dir.filePath("square.svg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
        R"(<rect width="16" height="16" fill="#ff0000"/></svg>)");
    file.close();
    return QIcon(path);
}

} // namespace

TEST(TrayIconImage, DrawnToTheFullSlotOverThePanel) {
    QTemporaryDir dir;
    const QIcon icon = FullSquareIcon(dir);
    ASSERT_FALSE(icon.isNull());
    for (QSize slot : {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48),
                       QSize(22, 30), QSize(30, 22)}) {
        SCOPED_TRACE(std::to_string(slot.width()) + "x" + std::to_string(slot.height()));
        QImage panel(slot, QImage::Format_RGB32);
        panel.fill(QColor(0x20, 0x40, 0x60));
        const QImage image = ComposeIconImage(icon, slot, panel);
        ASSERT_EQ(image.size(), slot);
        const int side = std::min(slot.width(), slot.height());
        const QRect square((slot.width() - side) / 2, (slot.height() - side) / 2, side, side);
        int wrong = 0;
        for (int y = 0; y < slot.height(); ++y)
            for (int x = 0; x < slot.width(); ++x) {
                const QRgb want = square.contains(x, y) ? qRgb(255, 0, 0) : qRgb(0x20, 0x40, 0x60);
                wrong += image.pixel(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);

        // On a tray with an ARGB visual: transparent around the icon.
        const QImage argb = ComposeIconImage(icon, slot, QImage());
        EXPECT_EQ(qAlpha(argb.pixel(square.center())), 255);
        if (slot.width() != slot.height()) {
            EXPECT_EQ(qAlpha(argb.pixel(0, 0)), 0);
        }
    }
}

TEST(TrayIconImage, ThePixelLayoutsOfTheServer) {
    TPixelFormat rgb32; // depth 24 in 32 bits, the common case
    TPixelFormat msb = rgb32;
    msb.MsbFirst = true;
    TPixelFormat rgb24 = rgb32;
    rgb24.BitsPerPixel = 24;
    TPixelFormat rgb565; // a 16-bit display
    rgb565.Depth = 16;
    rgb565.BitsPerPixel = 16;
    rgb565.Red = 0xf800;
    rgb565.Green = 0x07e0;
    rgb565.Blue = 0x001f;
    TPixelFormat argb = rgb32; // a tray's ARGB visual
    argb.Depth = 32;
    const struct {
        const char* Name;
        TPixelFormat Format;
        std::vector<std::uint8_t> Bytes; // of one pixel 0x80 a, 0x12 r, 0x34 g, 0x56 b, row padded
        QRgb Back;                       // the pixel read back, opaque
    } cases[] = {
        {"depth 24, 32 bits, LSB first", rgb32, {0x56, 0x34, 0x12, 0x00}, qRgb(0x12, 0x34, 0x56)},
        {"depth 24, 32 bits, MSB first", msb, {0x00, 0x12, 0x34, 0x56}, qRgb(0x12, 0x34, 0x56)},
        {"depth 24 in 24 bits, row padded",
         rgb24,
         {0x56, 0x34, 0x12, 0x00},
         qRgb(0x12, 0x34, 0x56)},
        // 565 keeps 5, 6 and 5 bits: 0x12 -> 2, 0x34 -> 13, 0x56 -> 10, read
        // back as 2/31, 13/63 and 10/31 of full scale.
        {"16 bits, 5-6-5", rgb565, {0xaa, 0x11, 0x00, 0x00}, qRgb(0x10, 0x35, 0x52)},
        {"depth 32 carries alpha", argb, {0x56, 0x34, 0x12, 0x80}, qRgb(0x12, 0x34, 0x56)},
    };
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.setPixel(0, 0, 0x80123456u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(c.Format.Drawable());
        const std::vector<std::uint8_t> bytes = PackPixels(pixel, c.Format);
        EXPECT_EQ(bytes, c.Bytes);
        const QImage back = UnpackPixels(bytes.data(), bytes.size(), QSize(1, 1), c.Format);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.pixel(0, 0), c.Back);
        EXPECT_TRUE(UnpackPixels(bytes.data(), bytes.size() - 1, QSize(1, 1), c.Format).isNull());
    }
    TPixelFormat palette; // an 8-bit colour map: nothing this code can draw
    palette.Depth = palette.BitsPerPixel = 8;
    palette.Red = palette.Green = palette.Blue = 0;
    EXPECT_FALSE(palette.Drawable());
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
