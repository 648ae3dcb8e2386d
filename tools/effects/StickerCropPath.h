#pragma once
// One entry of the cut-out creator's tool strip: the free-hand lasso
// (imageName only) or a shape mask.
//
// A shape is drawn in its design frame (maskSize points, origin at the
// frame's top-left, y down) and stored moved to maskRect, maskSize centred
// in the shape crop view: ((W - w) / 2, (H - h) / 2, w, h) for a view of
// W x H. fillArray() makes the fourteen entries in strip order:
//   0 free hand; 1 heart; 2 five-pointed star; 3 rounded five-pointed star;
//   4 rounded nine-pointed star; 5 hexagon; 6 heptagon; 7 nonagon;
//   8 decagon; 9 diamond (left open); 10 triangle; 11 pentagon;
//   12 landscape rectangle (left open); 13 portrait rectangle.
// Open outlines still fill as closed shapes.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Path.h"

namespace velta {

struct StickerCropPath {
    std::string imageName;
    std::optional<graphics::Path> maskPath;  // nothing for the free-hand entry
    foundation::Size maskSize;
    foundation::Rect maskRect;

    bool isFreeHand() const { return !maskPath.has_value(); }

    static constexpr size_t kEntryCount = 14;
    // The strip's entries for a shape crop view of `shapeViewSize` points.
    static std::vector<StickerCropPath> fillArray(foundation::Size shapeViewSize);
    // maskSize centred in a view of `viewSize`.
    static foundation::Rect imageCropViewControllerCustomMaskRect(foundation::Size viewSize,
                                                                  foundation::Size maskSize);
    // Entry `index`'s outline in its design frame (empty for 0 or an index
    // out of range).
    static graphics::Path designOutline(size_t index);
};

}  // namespace velta
