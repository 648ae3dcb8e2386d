#include "input/PickedPhoto.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/photos/ImageManager.h"

namespace velta {

graphics::ImagePtr PickedPhoto::screenSized(const photos::Asset& asset) {
    const auto screen = foundation::Device::current();
    const double side = std::max(screen.screenSize.width, screen.screenSize.height) * screen.scale;
    return fitted(asset, {side, side});
}

graphics::ImagePtr PickedPhoto::fitted(const photos::Asset& asset, foundation::Size target) {
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.synchronous = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    graphics::ImagePtr picture;
    photos::ImageManager::defaultManager().requestImage(
        asset, target, photos::ContentMode::AspectFit, options,
        [&picture](graphics::ImagePtr image, const foundation::UserInfo& info) {
            if (info.count(photos::kImageErrorKey) || photos::infoFlag(info, photos::kImageResultIsDegradedKey)) return;
            picture = std::move(image);
        });
    return picture;
}

}  // namespace velta
