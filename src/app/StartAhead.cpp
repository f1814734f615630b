// What the start makes ahead: a face, the logo and the icon's pictures, on a
// thread of their own while the window starts.
#include "app/StartAhead.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImageReader>
#include <QSvgRenderer>

namespace zorvik {

namespace {

TStartAhead* pendingWork = nullptr;

const QString& LogoFile() {
    static const QString file = QStringLiteral(":/zorvik/logo.svg");
    return file;
}

} // namespace

std::vector<QImage> DecodeIconPictures() {
    std::vector<QImage> pictures;
    // Read as PNG by name: a reader left to guess the format loads and asks
    // every image plugin first (SVG, GIF, ICO, JPEG).
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImageReader reader(QStringLiteral(":/zorvik/zorvik-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        pictures.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return pictures;
}

std::unique_ptr<QSvgRenderer> ReadLogo() {
    auto logo = std::make_unique<QSvgRenderer>(LogoFile());
    logo->moveToThread(QCoreApplication::instance()->thread());
    return logo;
}

TStartAhead::TStartAhead(QFont face)
    : logo_(logoRead_.get_future()), pictures_(decoded_.get_future()) {
    thread_ = std::thread([this, face = std::move(face)] {
        QFontMetrics(face).height();
        logoRead_.set_value(ReadLogo());
        decoded_.set_value(DecodeIconPictures());
        // Qt loads its SVG icon engine for the first icon drawn from an SVG
        // file (the tray's), after reading which icon engines there are,
        // which its icon theme (the menu bar's) asks too; an icon made and
        // dropped here does both off the window's start.
        { const QIcon drawnFromSvg(LogoFile()); }
        // Qt's own style icons (the menu bar's) are read by a reader that
        // loads every image plugin to ask it about the file; loading them
        // here, as Qt's plugin loader allows from any thread, takes that off
        // the window's start.
        QImageReader::supportedImageFormats();
    });
    pendingWork = this;
}

TStartAhead::~TStartAhead() {
    if (pendingWork == this) pendingWork = nullptr;
    thread_.join();
}

std::unique_ptr<QSvgRenderer> TStartAhead::TakeLogo() {
    return logo_.valid() ? logo_.get() : nullptr;
}

std::vector<QImage> TStartAhead::TakeIconPictures() {
    return pictures_.valid() ? pictures_.get() : std::vector<QImage>{};
}

TStartAhead* TStartAhead::Pending() {
    return pendingWork;
}

} // namespace zorvik
