/*
 * Reads a library photo at a wanted size and words the message about those that could not be read.
 * The sized variants all end in read, which waits for the library and reports failure only as
 * nullptr, so a caller gathers the names for sayUnreadable itself.
 */
#include "input/PickedPhoto.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/Toast.h"

namespace velta {

graphics::ImagePtr PickedPhoto::screenSized(const photos::Asset& asset) {
    const double side = screenSide();
    return fitted(asset, {side, side});
}

double PickedPhoto::screenSide() {
    const auto screen = foundation::Device::current();
    // A screen of 390 x 844 points at scale 3 gives 844 * 3 = 2532.
    return std::max(screen.screenSize.width, screen.screenSize.height) * screen.scale;
}

graphics::ImagePtr PickedPhoto::read(const photos::Asset& asset, foundation::Size target, photos::ContentMode mode) {
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    // The callback writes to the local `picture`, so it must have run before read returns.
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

std::string PickedPhoto::displayName(const photos::Asset& asset) {
    const std::string name = asset.filePath.filename().string();
    // Without a file name the library's identifier stands in, so the message still has something
    // to quote.
    return name.empty() ? asset.localIdentifier : name;
}

std::string PickedPhoto::unreadableText(const std::vector<std::string>& names) {
    if (names.empty()) return "";
    if (names.size() == 1) return "The picture \"" + names.front() + "\" could not be read.";
    std::string text = std::to_string(names.size()) + " pictures could not be read: ";
    // The first name gets only its opening quote; later ones bring the comma before it.
    for (size_t i = 0; i < names.size(); ++i) text += (i ? ", \"" : "\"") + names[i] + "\"";
    return text + ".";
}

void PickedPhoto::sayUnreadable(const std::vector<std::string>& names) {
    if (names.empty()) return;
    const std::string text = unreadableText(names);
    foundation::logLine("Picked photos: " + text);
    ui::Toast::show(text);
}

}  // namespace velta
