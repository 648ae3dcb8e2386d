#pragma once
// Turning a movie's stored pictures upright, for every export.
//
// A video track stores its pictures at their coded size (naturalSize) with a
// preferred transform that shows them upright. Orientation codes, as the
// clip records keep them: 1 a quarter turn clockwise (atan2(b, a) = 90
// degrees), 2 a quarter turn back (-90), 3 a half turn (180), 4 anything
// else.
//
// uprightTransform() is the preferred transform followed by the move that
// brings the turned picture's corner back to the origin, so the upright
// picture fills (0, 0, uprightSize) whatever the turn: a quarter turn
// either way, a half turn, a mirror or none. Every export places a source
// with it instead of patching single turn cases.

#include "platform/foundation/Geometry.h"
#include "platform/imaging/Frame.h"

namespace media {
class AssetTrack;
}

namespace velta {

struct VideoOrientation {
    // The code of a preferred transform (1 to 4, above).
    static int codeOfTransform(const foundation::AffineTransform& preferred);
    // The rotation a frame writer applies to raw pictures of a code (1
    // right, 2 left, 3 half turn, anything else none).
    static imaging::InputRotation rotationForCode(int code);
    // The natural size turned by the transform, both sides positive.
    static foundation::Size uprightSize(const foundation::AffineTransform& preferred, foundation::Size natural);
    // The transform that shows the natural picture upright at the origin.
    static foundation::AffineTransform uprightTransform(const foundation::AffineTransform& preferred,
                                                        foundation::Size natural);
    // The same for a track (its preferred transform and natural size).
    static foundation::AffineTransform uprightTransform(const media::AssetTrack& track);
    static foundation::Size uprightSize(const media::AssetTrack& track);
};

}  // namespace velta
