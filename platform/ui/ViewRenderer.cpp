#include "platform/ui/ViewRenderer.h"

#include <cmath>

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

// Where the view and the subviews it does not clip draw, in its bounds
// coordinates (shadows not included).
Rect visualExtent(const View& view) {
    Rect b = view.presentationBounds();
    if (view.clipsToBounds()) return b;
    double x0 = b.minX(), y0 = b.minY(), x1 = b.maxX(), y1 = b.maxY();
    for (const auto& child : view.subviews()) {
        foundation::AffineTransform toSuperview = child->transformToSuperview(true);
        if (child->isHidden() || toSuperview.a * toSuperview.d - toSuperview.b * toSuperview.c == 0) continue;
        Rect r = toSuperview.apply(visualExtent(*child));
        x0 = std::fmin(x0, r.minX());
        y0 = std::fmin(y0, r.minY());
        x1 = std::fmax(x1, r.maxX());
        y1 = std::fmax(y1, r.maxY());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The shadow's reach around `extent`, in bounds units (`unit` base points
// each: offsets and blur are given in base points).
Rect growForShadow(const Rect& extent, const Shadow& s, double unit) {
    double grow = (3 * s.radius + 1) / unit;
    double ox = s.offset.width / unit, oy = s.offset.height / unit;
    double x0 = std::fmin(extent.minX(), extent.minX() + ox) - grow;
    double y0 = std::fmin(extent.minY(), extent.minY() + oy) - grow;
    double x1 = std::fmax(extent.maxX(), extent.maxX() + ox) + grow;
    double y1 = std::fmax(extent.maxY(), extent.maxY() + oy) + grow;
    return {x0, y0, x1 - x0, y1 - y0};
}

bool subtreeAnimating(const View& v) {
    if (v.isAnimating()) return true;
    for (const auto& c : v.subviews())
        if (subtreeAnimating(*c)) return true;
    return false;
}

// A view's drawn shadow, kept until its content, size or shadow changes or
// it is drawn at another scale. Drawn shadows cost a blur each; a screen of
// still cards draws each one once.
struct ShadowCache {
    uint64_t version = 0;
    double unit = 0, contextScale = 0;
    Rect bounds, area;
    Shadow shadow;
    graphics::ImagePtr image;
};

// What draw() painted, kept until setNeedsDisplay() (the platform's
// contract: drawing is asked for again only when the view says so).
struct DrawCache {
    uint64_t version = 0;
    double pixels = 0;
    Rect bounds, area;  // area: bounds out to whole pixels, what `image` covers
    graphics::ImagePtr image;
};

struct RenderCaches {
    ShadowCache shadow;
    DrawCache draw;
};

RenderCaches& cachesOf(const View& view) {
    if (!view.renderCache()) view.renderCache() = std::make_shared<RenderCaches>();
    return *std::static_pointer_cast<RenderCaches>(view.renderCache());
}

// Pixels per bounds unit when the context draws upright (no turn, no
// mirror), else 0.
double uprightPixels(const graphics::Context& ctx) {
    foundation::AffineTransform t = ctx.transform();
    bool upright = t.b == 0 && t.c == 0 && t.a == t.d && t.a > 0;
    return upright ? t.a * ctx.scale() : 0;
}

// `r` grown out to whole pixels of the context's picture (the context draws
// upright). A kept picture of that area is drawn back pixel for pixel,
// just as the drawing it holds would have landed, without resampling.
Rect onPixelGrid(const graphics::Context& ctx, const Rect& r) {
    foundation::AffineTransform t = ctx.transform();
    const double s = ctx.scale();
    const double x0 = std::floor((t.a * r.minX() + t.tx) * s + 1e-6), x1 = std::ceil((t.a * r.maxX() + t.tx) * s - 1e-6);
    const double y0 = std::floor((t.d * r.minY() + t.ty) * s + 1e-6), y1 = std::ceil((t.d * r.maxY() + t.ty) * s - 1e-6);
    return {(x0 / s - t.tx) / t.a, (y0 / s - t.ty) / t.d, (x1 - x0) / (t.a * s), (y1 - y0) / (t.d * s)};
}

void drawOwn(const View& view, graphics::Context& ctx, const Rect& bounds) {
    double pixels = uprightPixels(ctx);
    if (pixels <= 0 || bounds.isEmpty() || view.isAnimating()) {
        const_cast<View&>(view).draw(ctx, bounds);
        return;
    }
    DrawCache& cache = cachesOf(view).draw;
    Rect area = onPixelGrid(ctx, bounds);
    if (!cache.image || cache.version != view.contentVersion() || cache.pixels != pixels || !(cache.bounds == bounds) ||
        !(cache.area == area)) {
        auto own = graphics::Context::create(area.size, pixels, false);
        if (!own) return;
        own->translate(-area.origin.x, -area.origin.y);
        own->clipToRect(bounds);
        const_cast<View&>(view).draw(*own, bounds);
        cache.image = own->image();
        cache.version = view.contentVersion();
        cache.pixels = pixels;
        cache.bounds = bounds;
        cache.area = area;
    }
    ctx.drawImage(*cache.image, area);
}


// What a view's layer holds: background, own drawing, subviews and border,
// clipped and masked, in its bounds coordinates, at full alpha.
void drawContents(const View& view, graphics::Context& ctx) {
    Rect bounds = view.presentationBounds();
    const auto& mask = view.mask();
    bool pictureMask = mask && mask->picture;
    ctx.save();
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
        drawOwn(view, ctx, bounds);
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
    ctx.restore();
}

const ShadowCache* cachedShadow(const View& view, const graphics::Context& ctx, const Rect& extent, double unit) {
    ShadowCache* cache = &cachesOf(view).shadow;
    const Shadow& s = view.shadow();
    Rect bounds = view.presentationBounds();
    Rect area = onPixelGrid(ctx, growForShadow(extent, s, unit));
    if (cache->image && cache->version == view.contentVersion() && cache->unit == unit &&
        cache->contextScale == ctx.scale() && cache->bounds == bounds && cache->area == area && cache->shadow == s)
        return cache;

    double pixels = unit * ctx.scale();  // pixels per bounds unit
    auto content = graphics::Context::create(area.size, pixels, false);
    auto shade = graphics::Context::create(area.size, pixels, false);
    if (!content || !shade) return nullptr;
    content->translate(-area.origin.x, -area.origin.y);
    drawContents(view, *content);
    // Draw the content out of sight with its shadow thrown back in place:
    // only the shadow lands on the picture.
    double away = area.width() + 16;
    shade->setShadow({s.offset.width / unit + away, s.offset.height / unit}, s.radius / unit,
                     s.color.withAlpha(s.color.a * s.opacity));
    shade->drawImage(*content->image(), {-away, 0, area.width(), area.height()});

    cache->version = view.contentVersion();
    cache->unit = unit;
    cache->contextScale = ctx.scale();
    cache->bounds = bounds;
    cache->area = area;
    cache->shadow = s;
    cache->image = shade->image();
    return cache;
}

// Draws the view's layer in its bounds coordinates: shadow, then the
// contents, through a transparency layer when alpha or a mask needs one.
void drawLayer(const View& view, graphics::Context& ctx) {
    double alpha = view.presentationAlpha();
    bool shadow = view.shadow().visible();
    Rect extent = visualExtent(view);
    foundation::AffineTransform t = ctx.transform();
    double unit = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    if (!(unit > 0)) return;
    bool upright = t.b == 0 && t.c == 0 && t.a == t.d && t.a > 0;

    ctx.save();
    if (shadow && upright && !subtreeAnimating(view)) {
        if (const ShadowCache* cache = cachedShadow(view, ctx, extent, unit)) {
            ctx.save();
            ctx.setAlpha(alpha);
            ctx.drawImage(*cache->image, cache->area);
            ctx.restore();
            shadow = false;
        }
    }
    bool group = alpha < 1 || shadow || view.mask();
    if (group) {
        // The layer (and a shadow's blur) covers only what the view draws.
        ctx.clipToRect(shadow ? growForShadow(extent, view.shadow(), unit) : extent);
        ctx.setAlpha(alpha);
        if (shadow) {
            const Shadow& s = view.shadow();
            ctx.setShadow(s.offset, s.radius, s.color.withAlpha(s.color.a * s.opacity));
        }
        ctx.beginTransparencyLayer();
        ctx.setAlpha(1);
        ctx.clearShadow();
    }
    drawContents(view, ctx);
    if (group) ctx.endTransparencyLayer();
    ctx.restore();
}

}  // namespace

void ViewRenderer::drawInSuperview(const View& view, graphics::Context& ctx) {
    if (view.isHidden() || view.presentationAlpha() <= 0) return;
    foundation::AffineTransform toSuperview = view.transformToSuperview(true);
    if (toSuperview.a * toSuperview.d - toSuperview.b * toSuperview.c == 0) return;  // scaled to nothing
    ctx.save();
    ctx.concat(toSuperview);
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

graphics::ImagePtr snapshot(const View& view, double scale) { return snapshot(view, scale, nullptr); }

graphics::ImagePtr snapshot(const View& view, double scale, graphics::ImagePtr reuse) {
    Rect b = view.presentationBounds();
    if (b.isEmpty() || scale <= 0) return nullptr;
    auto ctx = graphics::Context::create(b.size, scale, false, std::move(reuse));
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
