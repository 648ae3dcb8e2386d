#include "editors/photo/BackdropSourceAnswers.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/photos/ImageManager.h"

namespace velta {

void BackdropSourceAnswers::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) {
    auto asset = pickedAsset(media);
    if (!asset) return;  // a video: the picker stays
    auto screen = foundation::Device::current();
    double side = std::max(screen.screenSize.width, screen.screenSize.height) * screen.scale;
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.synchronous = true;
    graphics::ImagePtr picture;
    photos::ImageManager::defaultManager().requestImage(
        *asset, {side, side}, photos::ContentMode::AspectFit, options,
        [&picture](graphics::ImagePtr image, const foundation::UserInfo& info) {
            if (info.count(photos::kImageErrorKey) || photos::infoFlag(info, photos::kImageResultIsDegradedKey)) return;
            picture = std::move(image);
        });
    if (!picture) return;  // unreadable: nothing changes, the picker stays
    imageSelectionDidFinishWithUIImage(picture, controller);
}

void BackdropSourceAnswers::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker&) {
    if (image && picked_) picked_(image);
    if (close_) close_();
}

void BackdropSourceAnswers::imageSelectionDidCancelByController(const Picker&) {
    if (close_) close_();
}

}  // namespace velta
