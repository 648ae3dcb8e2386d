/*
 * Paints one ellipse in either of two ways: the fill takes the line colour and ignores the line
 * width, the outline uses both.
 */
#include "kit/InkleDrawingEllipseTool.h"

namespace velta {

void InkleDrawingEllipseTool::drawInContext(graphics::Context& context) {
    context.setAlpha(lineAlpha);
    if (fill) {
        context.setFillPaint(lineColor);
        context.fillEllipse(spannedRect());
    } else {
        context.setStrokePaint(lineColor);
        context.setLineWidth(lineWidth);
        context.strokeEllipse(spannedRect());
    }
}

}  // namespace velta
