#include "platform/ui/ViewRenderer.h"

#include "platform/graphics/Context.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewMask.h"

namespace ui {
namespace {

using foundation::Rect;

void drawBackground(const View& view, graphics::Context& ctx, const Rect& bounds) {
    auto color = view.presentationBackgroundColor();
    bool pattern = view.backgroundPattern() != nullptr;
    if ((!color || color->a <= 0) && !pattern) return;
    graphics::Path shape = roundedRectPath(bounds, view.cornerRadius());
    if (color && color->a > 0) {
        ctx.setFillColor(*color);
        if (view.cornerRadius() > 0) ctx.fillPath(shape); else ctx.fillRect(bounds);
    }
    if (pattern) {
        ctx.setFillPaint(graphics::Paint::tiled(view.backgroundPattern()));
        if (view.cornerRadius() > 0) ctx.fillPath(shape); else ctx.fillRect(bounds);
    }
}

void drawBorder(const View& view, graphics::Context& ctx, const Rect& bounds) {
    double w = view.borderWidth();
    if (w <= 0 || view.borderColor().a <= 0) return;
    Rect inset{bounds.minX() + w / 2, bounds.minY() + w / 2, bounds.width() - w, bounds.height() - w};
    ctx.setLineWidth(w);
    ctx.setStrokeColor(view.borderColor());
    ctx.strokePath(roundedRectPath(inset, view.cornerRadius() - w / 2));
}

// Draws the view's layer in its bounds coordinates with the context's
// current state (alpha and shadow already set up by the caller).
void drawLayer(const View& view, graphics::Context& ctx) {
    Rect bounds = view.presentationBounds();
    const auto& mask = view.mask();
    bool pictureMask = mask && mask->picture;
    bool group = view.presentationAlpha() < 1 || view.shadow().visible() || mask;

    ctx.save();
    if (group) {
        ctx.setAlpha(view.presentationAlpha());
        if (view.shadow().visible()) {
            const Shadow& s = view.shadow();
            ctx.setShadow(s.offset, s.radius, s.color.withAlpha(s.color.a * s.opacity));
        }
        ctx.beginTransparencyLayer();
        ctx.setAlpha(1);
        ctx.clearShadow();
    }
    if (mask && !pictureMask && !mask->path.isEmpty()) ctx.clip(mask->path);
    if (pictureMask) ctx.clipToRect(mask->rect);

    drawBackground(view, ctx, bounds);
    ctx.save();
    if (view.clipsToBounds()) {
        if (view.cornerRadius() > 0) ctx.clip(roundedRectPath(bounds, view.cornerRadius()));
        else ctx.clipToRect(bounds);
    }
    if (view.drawsContent()) {
        ctx.save();
        const_cast<View&>(view).draw(ctx, bounds);
        ctx.restore();
    }
    for (const auto& child : view.subviews()) ViewRenderer::drawInSuperview(*child, ctx);
    ctx.restore();
    drawBorder(view, ctx, bounds);

    if (pictureMask) {
        ctx.setBlendMode(graphics::BlendMode::DestinationIn);
        ctx.setAlpha(1);
        ctx.drawImage(*mask->picture, mask->rect);
    }
    if (group) ctx.endTransparencyLayer();
    ctx.restore();
}

}  // namespace

void ViewRenderer::drawInSuperview(const View& view, graphics::Context& ctx) {
    if (view.isHidden() || view.presentationAlpha() <= 0) return;
    ctx.save();
    ctx.concat(view.transformToSuperview(true));
    drawLayer(view, ctx);
    ctx.restore();
}

void ViewRenderer::drawAsRoot(const View& view, graphics::Context& ctx) {
    if (view.isHidden() || view.presentationAlpha() <= 0) return;
    drawLayer(view, ctx);
}

void ViewRenderer::drawOwnContent(const View& view, graphics::Context& ctx) {
    Rect bounds = view.presentationBounds();
    ctx.save();
    if (view.mask() && !view.mask()->picture && !view.mask()->path.isEmpty()) ctx.clip(view.mask()->path);
    drawBackground(view, ctx, bounds);
    if (view.clipsToBounds() && view.cornerRadius() > 0) ctx.clip(roundedRectPath(bounds, view.cornerRadius()));
    if (view.drawsContent()) const_cast<View&>(view).draw(ctx, bounds);
    ctx.restore();
}

graphics::ImagePtr snapshot(const View& view, double scale) {
    Rect b = view.presentationBounds();
    if (b.isEmpty() || scale <= 0) return nullptr;
    auto ctx = graphics::Context::create(b.size, scale, false);
    if (!ctx) return nullptr;
    ctx->translate(-b.origin.x, -b.origin.y);
    ViewRenderer::drawAsRoot(view, *ctx);
    return ctx->image();
}

// Alpha hit tests: the view's own drawing at one pixel under the point.
bool View::contentHitAt(foundation::Point point) const {
    auto ctx = graphics::Context::create({1, 1}, 1, false);
    if (!ctx) return true;
    ctx->translate(-point.x + 0.5, -point.y + 0.5);  // the pixel is centred on the point
    ViewRenderer::drawOwnContent(*this, *ctx);
    double alpha = ctx->image()->colorAt(0, 0).a;
    return alpha > hitAlphaThreshold_.value_or(0);
}

}  // namespace ui
