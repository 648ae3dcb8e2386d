/*
 * Turns the two points of a drag into an open arrow outline and strokes it in one go, so that a
 * half-transparent arrow does not darken where shaft and head overlap.
 */
#include "kit/InkleDrawingArrowTool.h"

#include <cmath>

namespace velta {

graphics::Path InkleDrawingArrowTool::arrowPath() const {
    const double w = lineWidth;
    const float a = std::atan2(static_cast<float>(lastPoint.y - firstPoint.y),
                               static_cast<float>(lastPoint.x - firstPoint.x));
    const float head = static_cast<float>(kHeadAngle);
    auto at = [&](double length, float angle) {
        return foundation::Point{lastPoint.x + length * std::cos(angle), lastPoint.y + length * std::sin(angle)};
    };
    graphics::Path path;
    path.moveTo(firstPoint);
    path.lineTo(lastPoint);
    // With w = 2 and an arrow pointing right to (100, 0), the barbs end near (92.6, 3.1) and
    // (92.6, -3.1) and the tip lies at (102, 0).
    path.moveTo(at(kHeadLength * w, a + head));
    path.lineTo(at(w, a));
    path.lineTo(at(kHeadLength * w, a - head));
    return path;
}

void InkleDrawingArrowTool::drawInContext(graphics::Context& context) {
    context.setStrokePaint(lineColor);
    context.setLineCap(graphics::LineCap::Square);
    context.setLineWidth(lineWidth);
    context.setAlpha(lineAlpha);
    context.strokePath(arrowPath());
}

}  // namespace velta
