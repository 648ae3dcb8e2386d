/*
 * Reads one frame of a movie through an image generator, either at once or on a background queue.
 * The path overload opens the file and leaves the rest to the asset one, which answers a null
 * asset with a null picture; `request` wraps the path overload.
 */
#include "editors/video/StripPicture.h"

#include "platform/foundation/RunLoop.h"
#include "platform/media/ImageGenerator.h"

namespace velta {

graphics::ImagePtr StripPicture::frameAt(const media::AssetPtr& asset, media::Time at, double side) {
    if (!asset) return nullptr;
    auto generator = media::ImageGenerator::create(asset);
    generator->appliesPreferredTrackTransform = true;
    // With a side of 0 the generator's own limit stays untouched.
    if (side > 0) generator->maximumSize = {side, side};
    return generator->copyImageAtTime(at);
}

graphics::ImagePtr StripPicture::frameAt(const std::filesystem::path& file, media::Time at, double side) {
    return frameAt(media::Asset::open(file.string()), at, side);
}

void StripPicture::request(const std::filesystem::path& file, media::Time at, double side,
                           std::function<void(const graphics::ImagePtr&)> show) {
    foundation::dispatchBackground(
        [file, at, side, show = std::move(show)] {
            auto picture = frameAt(file, at, side);
            if (!picture) return;
            foundation::dispatchMain([picture, show] { show(picture); });
        },
        foundation::QueuePriority::High);
}

}  // namespace velta
