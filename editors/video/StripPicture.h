#pragma once
// One frame of a movie as the editors' seek strips and clip lists show it:
// upright (the track's preferred transform applied) and at most `side`
// pixels either way (0: the frame's own size).
//
// `request` makes the picture on the high-priority background queue and
// hands it to `show` on the main queue; a file or frame that cannot be read
// calls nothing, so the cell keeps its plain background.

#include <filesystem>
#include <functional>

#include "platform/graphics/Image.h"
#include "platform/media/Asset.h"
#include "platform/media/Time.h"

namespace velta {

struct StripPicture {
    static graphics::ImagePtr frameAt(const media::AssetPtr& asset, media::Time at, double side = 0);
    static graphics::ImagePtr frameAt(const std::filesystem::path& file, media::Time at, double side = 0);
    static void request(const std::filesystem::path& file, media::Time at, double side,
                        std::function<void(const graphics::ImagePtr&)> show);
};

}  // namespace velta
