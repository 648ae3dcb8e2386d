/*
 * Clears the same stroke four times, each with the shadow moved another way. Saving and restoring
 * around each pass keeps its shadow and blend mode from the next.
 */
#include "kit/InkleDrawingEraserBrushTool.h"

namespace velta {

void InkleDrawingEraserBrushTool::drawInContext(graphics::Context& context) {
    // A width of 20 gives q = 5.
    const double q = lineWidth / 4;
    const foundation::Size offsets[] = {{0, -q}, {0, q}, {q, 0}, {-q, 0}};
    const graphics::Path path = pathWithin(context, drawingReach());
    for (const foundation::Size& offset : offsets) {
        context.save();
        context.setLineCap(graphics::LineCap::Round);
        context.setLineJoin(graphics::LineJoin::Round);
        context.setLineWidth(lineWidth);
        context.setShadow(offset, q, gloColor);
        context.setBlendMode(graphics::BlendMode::Clear);
        context.strokePath(path);
        context.restore();
    }
}

}  // namespace velta
