/*
 * Keeps the on/off state apart from the knob's position: setOn changes the state at once, while
 * the knob may still be sliding when draw reads it for the colour and place.
 */
#include "platform/ui/Switch.h"

#include <algorithm>

#include "platform/graphics/Context.h"
#include "platform/ui/ViewMask.h"

namespace ui {

using foundation::Rect;

void Switch::setOn(bool on, bool animated) {
    on_ = on;
    if (animated) knob_.animateTo(on ? 1 : 0, kAnimationDuration, shared_from_this());
    else knob_.jumpTo(on ? 1 : 0);
    setNeedsDisplay();
}

void Switch::endTracking(const Touch&) {
    // Lifting the finger outside the switch cancels the flip.
    if (!isTouchInside()) return;
    setOn(!on_, true);
    sendActions(ValueChanged);
}

void Switch::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    double t = knob_.current();
    auto mix = [t](graphics::Color a, graphics::Color c) {
        return graphics::Color::rgba(a.r + (c.r - a.r) * t, a.g + (c.g - a.g) * t, a.b + (c.b - a.b) * t,
                                     a.a + (c.a - a.a) * t);
    };
    context.setFillColor(mix(offTintColor, onTintColor));
    context.fillPath(roundedRectPath(b, b.height() / 2));
    double d = b.height() - 4;
    // Two points of margin on each side: at 51 by 31 the knob is 27 wide and its left edge runs
    // from 2 to 22.
    double x = b.minX() + 2 + t * (b.width() - 4 - d);
    context.save();
    context.setShadow({0, 2}, 4, graphics::Color::rgba(0, 0, 0, 0.2));
    context.setFillColor(thumbTintColor);
    context.fillEllipse({x, b.minY() + 2, d, d});
    context.restore();
}

}  // namespace ui
