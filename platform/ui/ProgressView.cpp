/*
 * Draws the bar as two filled rectangles, the track and over it the part reached, whose width is
 * taken from the animation at drawing time.
 */
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"

namespace ui {

void ProgressView::setProgress(double progress, bool animated) {
    progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0;
    // shared_from_this() needs the view to be owned by a shared_ptr already.
    if (animated) progress_.animateTo(progress, kAnimationDuration, shared_from_this());
    else progress_.jumpTo(progress);
    setNeedsDisplay();
}

void ProgressView::draw(graphics::Context& context, const foundation::Rect&) {
    foundation::Rect b = bounds();
    context.setFillColor(trackTintColor);
    context.fillRect(b);
    context.setFillColor(progressTintColor);
    context.fillRect({b.minX(), b.minY(), b.width() * presentationProgress(), b.height()});
}

}  // namespace ui
