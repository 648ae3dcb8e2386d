#include "platform/ui/BlurView.h"

#include <algorithm>
#include <vector>

#include "platform/graphics/Blur.h"
#include "platform/graphics/Context.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::AffineTransform;
using foundation::Rect;

graphics::Color BlurView::tintColor() const {
    switch (style_) {
        case BlurEffectStyle::ExtraLight: return graphics::Color::white(0.97, 0.6);
        case BlurEffectStyle::Light: return graphics::Color::white(1, 0.3);
        case BlurEffectStyle::Dark: return graphics::Color::white(0.11, 0.73);
    }
    return graphics::Color::clear();
}

graphics::ImagePtr BlurView::pictureBeneath(double scale) {
    Window* window = this->window();
    if (!window) return nullptr;
    // Hide this view and whatever is painted after it, draw the window, then
    // show them again.
    std::vector<View*> hidden;
    auto hide = [&](View* v) {
        if (!v->isHidden()) { v->setHidden(true); hidden.push_back(v); }
    };
    hide(this);
    AffineTransform toWindow;
    for (View* v = this; v->superview(); v = v->superview()) {
        toWindow = toWindow.concat(v->transformToSuperview(true));
        const auto& siblings = v->superview()->subviews();
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& s) { return s.get() == v; });
        for (++it; it < siblings.end(); ++it) hide(it->get());
    }
    Rect b = presentationBounds();
    auto ctx = graphics::Context::create(b.size, scale, false);
    if (ctx) {
        ctx->translate(-b.origin.x, -b.origin.y);
        ctx->concat(toWindow.inverted());
        ViewRenderer::drawAsRoot(*window, *ctx);
    }
    for (View* v : hidden) v->setHidden(false);
    return ctx ? ctx->image() : nullptr;
}

void BlurView::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    double scale = context.scale();
    if (auto picture = pictureBeneath(scale)) {
        graphics::Blur::gaussian(*picture, blurRadius / 2 * scale, graphics::BlurEdges::Extend);
        context.drawImage(*picture, b);
    }
    context.setFillColor(tintColor());
    context.fillRect(b);
}

}  // namespace ui
