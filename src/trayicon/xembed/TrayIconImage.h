// The docked icon's picture for its slot, and the X server's pixel layouts:
// pure functions (no X connection), tested without a display.
#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorvik {

// The icon drawn to the full slot, centred in its largest square, over
// Background (the panel's pixels under the slot, taken as opaque), or over
// transparency when Background is null (a tray with an ARGB visual composites
// us itself). Drawn at the slot's own size: an SVG icon renders sharp there,
// an icon of images is drawn from its nearest image.
QImage ComposeIconImage(const QIcon& Icon, QSize Slot, const QImage& Background);

// A Z-pixmap layout of the X server for one depth and visual.
struct TPixelFormat {
    int Depth = 24;
    int BitsPerPixel = 32; // 16, 24 or 32
    int ScanlinePad = 32;  // each row is padded to this many bits
    bool MsbFirst = false; // the server's image byte order
    std::uint32_t Red = 0xff0000, Green = 0x00ff00, Blue = 0x0000ff;
    // At depth 32 the bits outside the colour masks carry alpha (an ARGB visual).
    std::uint32_t Alpha() const;
    std::size_t RowBytes(int Width) const;
    bool Drawable() const; // a true-colour layout this code can write
};

// Premultiplied ARGB pixels into the server's layout, rows padded.
std::vector<std::uint8_t> PackPixels(const QImage& Image, const TPixelFormat& Format);
// The server's pixels back into an opaque ARGB image; null when too short.
QImage UnpackPixels(const std::uint8_t* Data, std::size_t Length, QSize Size,
                    const TPixelFormat& Format);

} // namespace zorvik
