#pragma once
// Where a draggable text label stood: its transform, centre and bounds, as
// the drawing view's history records it to put the label back.

#include <memory>

#include "platform/foundation/Geometry.h"

namespace velta {

struct InkleDrawingLabelViewTransform {
    foundation::AffineTransform transform;
    foundation::Point center;
    foundation::Rect bounds;

    // A new record holding the three values.
    static std::shared_ptr<InkleDrawingLabelViewTransform> transformAtCenterWithBounds(
        const foundation::AffineTransform& transform, foundation::Point center, const foundation::Rect& bounds) {
        return std::make_shared<InkleDrawingLabelViewTransform>(InkleDrawingLabelViewTransform{transform, center, bounds});
    }
};

}  // namespace velta
