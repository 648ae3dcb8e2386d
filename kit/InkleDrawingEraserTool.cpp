/*
 * Clears along the part of the path that can reach the clip; the Clear blend mode needs no paint,
 * so none is set.
 */
#include "kit/InkleDrawingEraserTool.h"

namespace velta {

void InkleDrawingEraserTool::drawInContext(graphics::Context& context) {
    context.setLineCap(graphics::LineCap::Round);
    context.setLineJoin(graphics::LineJoin::Round);
    context.setLineWidth(lineWidth);
    context.setBlendMode(graphics::BlendMode::Clear);
    context.strokePath(pathWithin(context, drawingReach()));
}

}  // namespace velta
