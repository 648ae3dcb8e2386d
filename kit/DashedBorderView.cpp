/*
 * Strokes its bounds as a dashed outline, inside a save and restore so the dash, width and colour
 * don't leak into later drawing.
 */
#include "kit/DashedBorderView.h"

#include "platform/graphics/Context.h"

namespace velta {

DashedBorderView::DashedBorderView(foundation::Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void DashedBorderView::draw(graphics::Context& context, const foundation::Rect&) {
    context.save();
    context.setStrokeColor(strokeColor_);
    context.setLineWidth(1);
    context.setLineDash(0, {4, 3});
    context.strokeRect(bounds());
    context.restore();
}

}  // namespace velta
