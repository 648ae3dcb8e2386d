/*
 * Turns two corners in either order into a rectangle: (5, 9) and (2, 3) give (2, 3, 3, 6).
 */
#include "kit/InkleDrawingShapeTool.h"

#include <cmath>

namespace velta {

foundation::Rect InkleDrawingShapeTool::spannedRect() const {
    return {std::fmin(firstPoint.x, lastPoint.x), std::fmin(firstPoint.y, lastPoint.y),
            std::fabs(lastPoint.x - firstPoint.x), std::fabs(lastPoint.y - firstPoint.y)};
}

}  // namespace velta
