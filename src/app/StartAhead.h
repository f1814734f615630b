// What the start makes ahead, away from the thread that starts the window.
#pragma once

#include <QFont>
#include <QImage>

#include <future>
#include <memory>
#include <thread>
#include <vector>

class QSvgRenderer;

namespace zorvik {

// A picture for each size a panel commonly asks for (XEmbed trays give 16,
// 22 or 24 pixel slots), so the tray's icon is drawn from an image of
// exactly its size rather than scaled from the next one; the larger ones
// serve the window manager and HiDPI screens. Smallest first, each in
// ARGB32: the form a window's _NET_WM_ICON is written in, so that writing
// it converts nothing.
std::vector<QImage> DecodeIconPictures();

// The logo's drawing, read and parsed, belonging to the application's
// thread whichever thread reads it.
std::unique_ptr<QSvgRenderer> ReadLogo();

// The start's work that needs no window, done on a thread of their own
// from the moment this is made, in the order the start needs it, while the
// start waits on the bus and sleeps through the splash's second:
// - a face: the first makes Qt read the system's fonts, and a face the
//   system lacks (the design's Arial) makes it ask fontconfig for the
//   fallback faces, lists it keeps for every thread;
// - the logo, which the splash draws;
// - the icon's pictures, which the main window takes after the second;
// - Qt's plugins for icons drawn from SVG and for style icons.
// Made once the QApplication exists (Qt settles its plugin paths as it
// starts, and the image reader reads them) and the design's font
// substitutions are in place. The destructor waits for the thread.
class TStartAhead {
public:
    explicit TStartAhead(QFont face);
    ~TStartAhead();
    TStartAhead(const TStartAhead&) = delete;
    TStartAhead& operator=(const TStartAhead&) = delete;

    // Each waits for its picture and hands it over, once; later calls get
    // nothing.
    std::unique_ptr<QSvgRenderer> TakeLogo();
    std::vector<QImage> TakeIconPictures();
    // The work under way now, if any.
    static TStartAhead* Pending();

private:
    std::promise<std::unique_ptr<QSvgRenderer>> logoRead_;
    std::future<std::unique_ptr<QSvgRenderer>> logo_;
    std::promise<std::vector<QImage>> decoded_;
    std::future<std::vector<QImage>> pictures_;
    std::thread thread_;
};

} // namespace zorvik
