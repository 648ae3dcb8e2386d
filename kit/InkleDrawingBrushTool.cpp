#include "kit/InkleDrawingBrushTool.h"

namespace velta {

void InkleDrawingBrushTool::drawInContext(graphics::Context& context) {
    const double w = lineWidth;
    const foundation::Size offsets[] = {{0, w}, {0, -w}, {w, 0}, {-w, 0}};
    for (const foundation::Size& offset : offsets) {
        context.save();
        context.setLineCap(graphics::LineCap::Round);
        context.setAlpha(lineAlpha);
        context.setLineWidth(kWidthFactor * w);
        context.setStrokePaint(lineColor);
        context.setShadow(offset, kWidthFactor * w, gloColor);
        context.setBlendMode(graphics::BlendMode::Copy);
        context.strokePath(path_);
        context.restore();
    }
}

}  // namespace velta
