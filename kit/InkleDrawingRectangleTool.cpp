/*
 * Paints the rectangle spanned by the two stored points in one of two ways; the line width affects
 * only the outline.
 */
#include "kit/InkleDrawingRectangleTool.h"

namespace velta {

void InkleDrawingRectangleTool::drawInContext(graphics::Context& context) {
    context.setAlpha(lineAlpha);
    if (fill) {
        context.setFillPaint(lineColor);
        context.fillRect(spannedRect());
    } else {
        context.setStrokePaint(lineColor);
        context.setLineWidth(lineWidth);
        context.strokeRect(spannedRect());
    }
}

}  // namespace velta
