/*
 * Wraps the inherited drawing in a context save and restore, so the interpolation chosen for it
 * ends with it.
 */
#include "tools/effects/SplashCanvasView.h"

#include "tools/effects/SplashDisplayQuality.h"

namespace velta {

void SplashCanvasView::draw(graphics::Context& context, const foundation::Rect& rect) {
    context.save();
    chooseSplashInterpolation(context, renderScale());
    DrawingCanvasView::draw(context, rect);
    context.restore();
}

}  // namespace velta
