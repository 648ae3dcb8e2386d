#include "kit/InkleDrawingBrushTool.h"

namespace velta {

void InkleDrawingBrushTool::drawInContext(graphics::Context& context) {
    const double w = lineWidth;
    const foundation::Size offsets[] = {{0, w}, {0, -w}, {w, 0}, {-w, 0}};
    // Half the stroke, the shadow's offset and three sigmas of its blur.
    const graphics::Path path = pathWithin(context, kWidthFactor * w / 2 + w + 1.5 * kWidthFactor * w + 2);
    for (const foundation::Size& offset : offsets) {
        context.save();
        context.setLineCap(graphics::LineCap::Round);
        context.setAlpha(lineAlpha);
        context.setLineWidth(kWidthFactor * w);
        context.setStrokePaint(lineColor);
        context.setShadow(offset, kWidthFactor * w, gloColor);
        context.setBlendMode(graphics::BlendMode::Copy);
        context.strokePath(path);
        context.restore();
    }
}

}  // namespace velta
