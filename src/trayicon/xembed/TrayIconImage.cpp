// Composing the docked icon's picture and converting it to the server's pixels.
#include "trayicon/xembed/TrayIconImage.h"

#include <QPainter>

#include <algorithm>
#include <bit>

namespace zorvik {

// A slot with no area gives a null image, returned before any painter opens on it. Otherwise the
// result has the slot's exact size, which PackPixels relies on for its rows.
QImage ComposeIconImage(const QIcon& Icon, QSize Slot, const QImage& Background) {
    QImage image(Slot, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    if (Background.isNull()) {
        image.fill(Qt::transparent);
    } else {
        // Black shows only where Background is smaller than the slot, so the result stays opaque
        // there too. This first painter ends with the block, since an image takes only one active
        // painter at a time.
        image.fill(Qt::black);
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, Background.convertToFormat(QImage::Format_RGB32));
    }
    // A 48x22 slot gives a side of 22 drawn at x 13, y 0.
    const int side = std::min(Slot.width(), Slot.height());
    QPainter p(&image);
    Icon.paint(&p, QRect((Slot.width() - side) / 2, (Slot.height() - side) / 2, side, side));
    return image;
}

namespace {

// One channel of 8 bits into a mask's bits, and back.
std::uint32_t ToMask(std::uint32_t Value8, std::uint32_t Mask) {
    // An empty mask has no lowest set bit: the count below would be 32, and shifting by that is
    // undefined. It is a normal case, as Alpha() is 0 at depths other than 32.
    if (!Mask) return 0;
    const int shift = std::countr_zero(Mask);
    const int bits = std::popcount(Mask);
    // Narrow channels drop low bits: 0xff into mask 0xf800 is 31, shifted by 11 to 0xf800.
    const std::uint32_t v = bits >= 8 ? Value8 << (bits - 8) : Value8 >> (8 - bits);
    return (v << shift) & Mask;
}

std::uint32_t FromMask(std::uint32_t Pixel, std::uint32_t Mask) {
    if (!Mask) return 0;
    const int shift = std::countr_zero(Mask);
    const int bits = std::popcount(Mask);
    const std::uint32_t v = (Pixel & Mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    const std::uint32_t max = (1u << bits) - 1;
    // Scales to the full 0 to 255 range, rounded to nearest: of 5 bits, 31 gives 255 and 16 gives
    // 132.
    return (v * 255 + max / 2) / max;
}

} // namespace

std::uint32_t TPixelFormat::Alpha() const {
    if (Depth != 32) return 0;
    return ~(Red | Green | Blue);
}

std::size_t TPixelFormat::RowBytes(int Width) const {
    const std::size_t bits = std::size_t(Width) * std::size_t(BitsPerPixel);
    // At least 8, so the division never meets zero. Three pixels of 24 bits padded to 32 take 72
    // bits, rounded up to 96, or 12 bytes.
    const std::size_t pad = std::size_t(std::max(ScanlinePad, 8));
    return (bits + pad - 1) / pad * pad / 8;
}

bool TPixelFormat::Drawable() const {
    return (BitsPerPixel == 16 || BitsPerPixel == 24 || BitsPerPixel == 32) && Red && Green && Blue;
}

std::vector<std::uint8_t> PackPixels(const QImage& Image, const TPixelFormat& Format) {
    const QImage argb = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int bytes = Format.BitsPerPixel / 8;
    const std::size_t rowBytes = Format.RowBytes(argb.width());
    // The vector starts zeroed, so row padding goes out as zeros.
    std::vector<std::uint8_t> out(rowBytes * std::size_t(argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        std::uint8_t* row = out.data() + rowBytes * std::size_t(y);
        for (int x = 0; x < argb.width(); ++x) {
            const std::uint32_t c = line[x];
            const std::uint32_t pixel =
                ToMask((c >> 16) & 0xff, Format.Red) | ToMask((c >> 8) & 0xff, Format.Green) |
                ToMask(c & 0xff, Format.Blue) | ToMask(c >> 24, Format.Alpha());
            std::uint8_t* p = row + std::size_t(x) * std::size_t(bytes);
            for (int b = 0; b < bytes; ++b) {
                // With four bytes, b = 0 takes shift 24 when MsbFirst, else 0. Going byte by byte
                // keeps the result independent of this machine's own byte order.
                const int shift = 8 * (Format.MsbFirst ? bytes - 1 - b : b);
                p[b] = static_cast<std::uint8_t>(pixel >> shift);
            }
        }
    }
    return out;
}

QImage UnpackPixels(const std::uint8_t* Data, std::size_t Length, QSize Size,
                    const TPixelFormat& Format) {
    const int bytes = Format.BitsPerPixel / 8;
    const std::size_t rowBytes = Format.RowBytes(Size.width());
    // The last row must be present with its padding as well. Paint gives up on the null image.
    if (!Data || Length < rowBytes * std::size_t(Size.height())) return {};
    QImage image(Size, QImage::Format_RGB32);
    for (int y = 0; y < Size.height(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const std::uint8_t* row = Data + rowBytes * std::size_t(y);
        for (int x = 0; x < Size.width(); ++x) {
            const std::uint8_t* p = row + std::size_t(x) * std::size_t(bytes);
            std::uint32_t pixel = 0;
            for (int b = 0; b < bytes; ++b) {
                const int shift = 8 * (Format.MsbFirst ? bytes - 1 - b : b);
                pixel |= std::uint32_t(p[b]) << shift;
            }
            // Alpha is forced to opaque, whatever the bits outside the colour masks hold.
            line[x] = 0xff000000u | FromMask(pixel, Format.Red) << 16 |
                      FromMask(pixel, Format.Green) << 8 | FromMask(pixel, Format.Blue);
        }
    }
    return image;
}

} // namespace zorvik
