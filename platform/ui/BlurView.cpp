/*
 * Paints a blurred copy of what lies beneath the view and lays a translucent tint over it, or the
 * tint alone when there is no snapshot.
 */
#include "platform/ui/BlurView.h"

#include "platform/graphics/Blur.h"
#include "platform/graphics/Context.h"
#include "platform/ui/ViewRenderer.h"

namespace ui {

using foundation::Rect;

graphics::Color BlurView::tintColor() const {
    switch (style_) {
        case BlurEffectStyle::ExtraLight: return graphics::Color::white(0.97, 0.6);
        case BlurEffectStyle::Light: return graphics::Color::white(1, 0.3);
        case BlurEffectStyle::Dark: return graphics::Color::white(0.11, 0.73);
    }
    return graphics::Color::clear();
}

void BlurView::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    double scale = context.scale();
    if (auto picture = snapshotBeneath(*this, scale)) {
        // Sigma is half the radius times the scale the snapshot was taken at: radius 20 at scale 2
        // gives 20.
        graphics::Blur::gaussian(*picture, blurRadius / 2 * scale, graphics::BlurEdges::Extend);
        context.drawImage(*picture, b);
    }
    context.setFillColor(tintColor());
    context.fillRect(b);
}

}  // namespace ui
