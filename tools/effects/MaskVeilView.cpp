/*
 * Dims everything outside a mask path. setMaskPath builds the combined path from the bounds as
 * they stand at that call and draw only fills it, so after a resize setMaskPath must run again.
 */
#include "tools/effects/MaskVeilView.h"

#include "platform/graphics/Context.h"

namespace velta {

MaskVeilView::MaskVeilView(foundation::Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void MaskVeilView::setMaskPath(const graphics::Path& mask) {
    mask_ = mask;
    path_ = {};
    path_.addRect(bounds());
    path_.addPath(mask);
    setNeedsDisplay();
}

void MaskVeilView::draw(graphics::Context& context, const foundation::Rect& rect) {
    View::draw(context, rect);
    if (path_.isEmpty()) return;
    context.save();
    context.setFillColor(graphics::Color::rgba(0, 0, 0, kVeilAlpha));
    context.fillPath(path_, graphics::FillRule::EvenOdd);
    context.restore();
}

}  // namespace velta
