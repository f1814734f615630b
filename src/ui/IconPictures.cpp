// The program icon's pictures: read from the resources, on a thread of their
// own while the window starts.
#include "IconPictures.h"

#include <QImageReader>

namespace zorvik {

namespace {

TIconPictures* pendingPictures = nullptr;

} // namespace

std::vector<QImage> DecodeIconPictures() {
    std::vector<QImage> pictures;
    // Read as PNG by name: a reader left to guess the format loads and asks
    // every image plugin first (SVG, GIF, ICO, JPEG).
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImageReader reader(QStringLiteral(":/zorvik/zorvik-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        pictures.push_back(reader.read());
    }
    return pictures;
}

TIconPictures::TIconPictures() : pictures_(decoded_.get_future()) {
    thread_ = std::thread([this] {
        decoded_.set_value(DecodeIconPictures());
        // Qt's own style icons (the menu bar's) are read by a reader that
        // loads every image plugin to ask it about the file; loading them
        // here, as Qt's plugin loader allows from any thread, takes that off
        // the window's start.
        QImageReader::supportedImageFormats();
    });
    pendingPictures = this;
}

TIconPictures::~TIconPictures() {
    if (pendingPictures == this) pendingPictures = nullptr;
    thread_.join();
}

std::vector<QImage> TIconPictures::Take() {
    if (pendingPictures == this) pendingPictures = nullptr;
    return pictures_.valid() ? pictures_.get() : std::vector<QImage>{};
}

TIconPictures* TIconPictures::Pending() {
    return pendingPictures;
}

} // namespace zorvik
