/*
 * Strokes the freehand path with a centred glow, handing the tool's reach to pathWithin.
 */
#include "kit/InkleDrawingPenTool.h"

namespace velta {

void InkleDrawingPenTool::drawInContext(graphics::Context& context) {
    context.setLineCap(graphics::LineCap::Round);
    context.setLineJoin(graphics::LineJoin::Round);
    context.setLineWidth(lineWidth);
    context.setStrokePaint(lineColor);
    context.setBlendMode(graphics::BlendMode::Normal);
    context.setShadow({0, 0}, lineWidth / 2, gloColor);
    context.setAlpha(lineAlpha);
    // At width 8 this class's reach is 4 + 6 + 2 = 12.
    context.strokePath(pathWithin(context, drawingReach()));
}

}  // namespace velta
