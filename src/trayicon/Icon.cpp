// Icon images and their handles.
#include "trayicon/Icon.h"

#include <map>

namespace zorvik {

namespace {
// Images live on the one user-interface thread, so a plain table will do.
std::map<HICON, TIconImage*>& Images() {
    static std::map<HICON, TIconImage*> images;
    return images;
}
HICON NextHandle = 0;
} // namespace

TIconImage::TIconImage() : FHandle(++NextHandle) {
    Images()[FHandle] = this;
}

TIconImage::~TIconImage() {
    Images().erase(FHandle);
}

TIconImage* TIconImage::FromHandle(HICON Handle) {
    auto it = Images().find(Handle);
    return it == Images().end() ? nullptr : it->second;
}

void TIcon::Assign(const TIcon* Source) {
    FImage = Source ? Source->FImage : nullptr;
}

} // namespace zorvik
