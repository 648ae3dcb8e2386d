#pragma once
// A picked library photo read for editing: fitted into a square of the
// screen's longer side in pixels, fetched from the network when it must
// be, and read before the call returns. An error or only a degraded
// picture gives nullptr, so the picker can stay.

#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"

namespace velta {

class PickedPhoto {
public:
    static graphics::ImagePtr screenSized(const photos::Asset& asset);
    // The same fetch fitted into `target` pixels; a target without area
    // gives the whole picture (the library's maximum size).
    static graphics::ImagePtr fitted(const photos::Asset& asset, foundation::Size target);
    static graphics::ImagePtr maximumSized(const photos::Asset& asset) { return fitted(asset, {0, 0}); }
};

}  // namespace velta
