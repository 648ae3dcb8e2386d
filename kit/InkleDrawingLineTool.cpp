/*
 * Strokes one straight segment between the shape tool's two stored points, after setting paint,
 * cap, width and alpha.
 */
#include "kit/InkleDrawingLineTool.h"

namespace velta {

void InkleDrawingLineTool::drawInContext(graphics::Context& context) {
    context.setStrokePaint(lineColor);
    context.setLineCap(graphics::LineCap::Round);
    context.setLineWidth(lineWidth);
    context.setAlpha(lineAlpha);
    context.strokeLine(firstPoint, lastPoint);
}

}  // namespace velta
