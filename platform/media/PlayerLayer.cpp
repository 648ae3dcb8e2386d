/*
 * Finds where a player's picture lands in a view: the member videoRect measures the frame on show
 * and leaves the arithmetic to the static overload.
 */
#include "platform/media/PlayerLayer.h"

#include <algorithm>

namespace media {

std::shared_ptr<PlayerLayer> PlayerLayer::create(PlayerPtr player) {
    auto layer = std::make_shared<PlayerLayer>();
    layer->player = std::move(player);
    return layer;
}

foundation::Rect PlayerLayer::videoRect() const {
    auto image = currentImage();
    if (!image) return {};
    return videoRect(foundation::Size{static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())},
                     bounds, videoGravity);
}

foundation::Rect PlayerLayer::videoRect(foundation::Size picture, foundation::Rect bounds, VideoGravity gravity) {
    // An empty picture would divide by zero below.
    if (picture.width <= 0 || picture.height <= 0 || gravity == VideoGravity::Resize) return bounds;
    double sx = bounds.width() / picture.width, sy = bounds.height() / picture.height;
    // The smaller scale fits, the larger covers: 160 x 90 in 100 x 100 fits at 0.625, giving 100 x
    // 56.25 placed 21.875 in from the edge.
    double s = gravity == VideoGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
    double w = picture.width * s, h = picture.height * s;
    return {bounds.minX() + (bounds.width() - w) / 2, bounds.minY() + (bounds.height() - h) / 2, w, h};
}

}  // namespace media
