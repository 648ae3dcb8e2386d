/*
 * Turns a track's preferred transform into an orientation code, a frame rotation, an upright size
 * and an upright transform. Nothing is kept between calls, and the track overloads only pass on
 * the track's transform and natural size.
 */
#include "share/export/VideoOrientation.h"

#include <cmath>

#include "platform/media/Asset.h"
#include "platform/media/AssetTrack.h"

namespace velta {

int VideoOrientation::codeOfTransform(const foundation::AffineTransform& preferred) {
    return media::Asset::orientationForTransform(preferred);
}

imaging::InputRotation VideoOrientation::rotationForCode(int code) {
    switch (code) {
        case 1: return imaging::InputRotation::Right;
        case 2: return imaging::InputRotation::Left;
        case 3: return imaging::InputRotation::Rotate180;
        default: return imaging::InputRotation::None;
    }
}

// A turn can make a side negative: 1920 x 1080 under (a, b, c, d) = (0, 1, -1, 0) becomes (-1080,
// 1920), so the signs are dropped to give 1080 x 1920.
foundation::Size VideoOrientation::uprightSize(const foundation::AffineTransform& preferred, foundation::Size natural) {
    auto turned = preferred.apply(natural);
    return {std::fabs(turned.width), std::fabs(turned.height)};
}

foundation::AffineTransform VideoOrientation::uprightTransform(const foundation::AffineTransform& preferred,
                                                               foundation::Size natural) {
    // Only the linear part decides where the picture lands; the stored
    // translation is replaced by the move back to the origin.
    foundation::AffineTransform linear{preferred.a, preferred.b, preferred.c, preferred.d, 0, 0};
    // With that same quarter turn the box spans x -1080 to 0 and y 0 to 1920, so the move is
    // (1080, 0).
    auto box = linear.apply(foundation::Rect{0, 0, natural.width, natural.height});
    return linear.concat(foundation::AffineTransform::translation(-box.minX(), -box.minY()));
}

foundation::AffineTransform VideoOrientation::uprightTransform(const media::AssetTrack& track) {
    return uprightTransform(track.preferredTransform, track.naturalSize);
}

foundation::Size VideoOrientation::uprightSize(const media::AssetTrack& track) {
    return uprightSize(track.preferredTransform, track.naturalSize);
}

}  // namespace velta
