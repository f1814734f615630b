// The program icon's pictures, decoded away from the thread that starts the
// window.
#pragma once

#include <QImage>

#include <future>
#include <thread>
#include <vector>

namespace zorvik {

// A picture for each size a panel commonly asks for (XEmbed trays give 16,
// 22 or 24 pixel slots), so the tray's icon is drawn from an image of
// exactly its size rather than scaled from the next one; the larger ones
// serve the window manager and HiDPI screens. Smallest first.
std::vector<QImage> DecodeIconPictures();

// The pictures, decoded on a thread of their own from the moment this is
// made, so that the decoding overlaps the start's bus round trips. Made
// once the QApplication exists: Qt settles its plugin paths as it starts,
// and the image reader reads them. The application object's icon takes the
// pictures while this lives; the destructor waits for the thread.
class TIconPictures {
public:
    TIconPictures();
    ~TIconPictures();
    TIconPictures(const TIconPictures&) = delete;
    TIconPictures& operator=(const TIconPictures&) = delete;

    // Waits for the pictures and hands them over, once.
    std::vector<QImage> Take();
    // The pictures being decoded now, if any.
    static TIconPictures* Pending();

private:
    std::promise<std::vector<QImage>> decoded_;
    std::future<std::vector<QImage>> pictures_;
    std::thread thread_;
};

} // namespace zorvik
