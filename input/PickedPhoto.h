#pragma once
// A picked library photo read for editing: fetched from the network when
// it must be, and read before the call returns. An error, an empty or only
// a degraded picture gives nullptr, so the caller can keep what it had.

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/ImageManager.h"

namespace velta {

class PickedPhoto {
public:
    // Fitted into a square of the screen's longer side in pixels.
    static graphics::ImagePtr screenSized(const photos::Asset& asset);
    // Read for `target` pixels in the given content mode; a target without
    // area gives the whole picture (the library's maximum size).
    static graphics::ImagePtr read(const photos::Asset& asset, foundation::Size target, photos::ContentMode mode);
    static graphics::ImagePtr fitted(const photos::Asset& asset, foundation::Size target) {
        return read(asset, target, photos::ContentMode::AspectFit);
    }
    static graphics::ImagePtr maximumSized(const photos::Asset& asset) { return fitted(asset, {0, 0}); }
    // The screen's longer side in pixels.
    static double screenSide();

    // What a person is told about picks that could not be read, by their
    // file names: "The picture "a.jpg" could not be read." for one, and
    // "2 pictures could not be read: "a.jpg", "b.png"." for more.
    static std::string unreadableText(const std::vector<std::string>& names);
    // Shows that text as a toast and logs it; nothing for no names.
    static void sayUnreadable(const std::vector<std::string>& names);
    static void sayUnreadable(const photos::Asset& asset) {
        sayUnreadable(std::vector<std::string>{displayName(asset)});
    }
    // The name a pick goes by: its file's name.
    static std::string displayName(const photos::Asset& asset);
};

}  // namespace velta
