// TIcon and the icon images it shares. An image is the platform's picture; it
// is known to the notification area by a 32-bit handle, which the platform
// layer turns back into its picture with TIconImage::FromHandle.
#pragma once

#include "trayicon/Component.h"

#include <cstdint>
#include <memory>

namespace zorvik {

using HICON = std::uint32_t;

// One picture. The platform layer derives from it to carry its own image.
class TIconImage {
public:
    TIconImage();
    TIconImage(const TIconImage&) = delete;
    TIconImage& operator=(const TIconImage&) = delete;
    virtual ~TIconImage();

    HICON Handle() const { return FHandle; }
    // The live image with this handle, or nullptr (0, or an image since freed).
    static TIconImage* FromHandle(HICON Handle);

private:
    HICON FHandle;
};

class TIcon : public TObject {
public:
    // Copies Source's image into this icon: the two share one image from then
    // on. A null Source empties the icon.
    void Assign(const TIcon* Source);
    // Loads a picture of its own into the icon.
    void SetImage(std::shared_ptr<TIconImage> Image) { FImage = std::move(Image); }
    const std::shared_ptr<TIconImage>& Image() const { return FImage; }
    // The handle of the image, 0 for an empty icon.
    HICON Handle() const { return FImage ? FImage->Handle() : 0; }

private:
    std::shared_ptr<TIconImage> FImage;
};

} // namespace zorvik
