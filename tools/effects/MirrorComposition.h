#pragma once
// The arithmetic of the mirror screen, apart from its views.
//
// Seven modes split a canvas W x H into two halves or four quadrants. Each
// part is a scroll view over the photo or a flipped copy (flipH: mirrored
// left to right; flipV: top to bottom); moving one part moves the others:
//   vertical inversion   follower offset = (x, contentH - y - boundsH)
//   horizontal inversion follower offset = (contentW - x - boundsW, y)
//   copy                 follower offset = source offset
//   quadrant (mode 6)    the two rules above chained round the four parts.
// Each part's minimum zoom is max(partW x 1.0001 / pictureW,
// partH x 1.0001 / pictureH) (the picture just overfills its part); the
// maximum zoom is 1, or the minimum when that is larger (a photo smaller
// than its part could otherwise not be shown at all).
//
// Done cuts C = (offset / z, frame size / z) out of the first part's picture
// and draws C and its flips stretched into the halves or quadrants of a
// canvas of the photo's size in points. The canvas works at scale 1 within
// the effect pixel budget (EffectCanvas.h); above it the result keeps its
// point size at the fallback scale.

#include <array>
#include <optional>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta {

enum class MirrorFollow { VerticalInversion, HorizontalInversion, Copy, Quadrant };

struct MirrorPart {
    foundation::Rect frame;
    bool flipH = false, flipV = false;  // of the picture the part shows
    foundation::Point offset;           // the initial content offset
};

struct MirrorLayout {
    std::vector<MirrorPart> parts;  // top / left / top-left first
    MirrorFollow follow = MirrorFollow::Copy;
    bool horizontalDivider = false, verticalDivider = false;
};

// Where a scroll view stands: what the following rule reads of the source.
struct ScrollPlace {
    foundation::Point offset;
    foundation::Size contentSize;
    foundation::Size boundsSize;
};

class MirrorComposition {
public:
    static constexpr size_t kModeCount = 7;
    // The modes' `imageName`s, in mode order.
    static const std::array<const char*, kModeCount>& modeNames();

    // The parts of `mode` (clamped to 0..6) on a canvas of `canvas` points.
    static MirrorLayout layout(size_t mode, foundation::Size canvas);

    // The following rules; vertical inversion gives nothing when the result
    // is not a number.
    static std::optional<foundation::Point> invertedVertically(const ScrollPlace& source);
    static foundation::Point invertedHorizontally(const ScrollPlace& source);

    static double minimumZoom(foundation::Size part, foundation::Size picture);
    static double maximumZoom(double minimum);

    // The cut in the first picture's points for a part at `offset`, `frame`
    // size and zoom `z` (nothing for a zoom that is not positive).
    static std::optional<foundation::Rect> cutRect(foundation::Point offset, foundation::Size frame, double z);

    // The result: `cut` of `firstPicture` (its pixel grid) drawn per `mode`
    // into a canvas of `photoSize` points; nullptr when nothing can be cut.
    static graphics::ImagePtr render(size_t mode, const graphics::Image& firstPicture, const foundation::Rect& cut,
                                     foundation::Size photoSize);
};

}  // namespace velta
