#include "input/PickedPhoto.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/photos/ImageManager.h"

namespace velta {

graphics::ImagePtr PickedPhoto::screenSized(const photos::Asset& asset) {
    const double side = screenSide();
    return fitted(asset, {side, side});
}

double PickedPhoto::screenSide() {
    const auto screen = foundation::Device::current();
    return std::max(screen.screenSize.width, screen.screenSize.height) * screen.scale;
}

graphics::ImagePtr PickedPhoto::read(const photos::Asset& asset, foundation::Size target, photos::ContentMode mode) {
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.synchronous = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    graphics::ImagePtr picture;
    photos::ImageManager::defaultManager().requestImage(
        asset, target, mode, options, [&picture](graphics::ImagePtr image, const foundation::UserInfo& info) {
            if (info.count(photos::kImageErrorKey) || photos::infoFlag(info, photos::kImageResultIsDegradedKey)) return;
            picture = std::move(image);
        });
    if (picture && picture->pixelWidth() <= 0) return nullptr;
    return picture;
}

}  // namespace velta
