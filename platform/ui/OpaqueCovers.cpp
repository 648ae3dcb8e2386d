#include "platform/ui/OpaqueCovers.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/ui/View.h"

namespace ui {

using foundation::AffineTransform;
using foundation::Rect;

PixelBox PixelBox::intersected(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.isEmpty() ? PixelBox{} : r;
}

void subtractBox(std::vector<PixelBox>& region, const PixelBox& cut) {
    std::vector<PixelBox> out;
    out.reserve(region.size() + 3);
    for (const PixelBox& b : region) {
        const PixelBox in = b.intersected(cut);
        if (in.isEmpty()) {
            out.push_back(b);
            continue;
        }
        // Above and below the cut across the box, then left and right of it.
        const PixelBox parts[] = {{b.x0, b.y0, b.x1, in.y0}, {b.x0, in.y1, b.x1, b.y1},
                                  {b.x0, in.y0, in.x0, in.y1}, {in.x1, in.y0, b.x1, in.y1}};
        for (const PixelBox& p : parts)
            if (!p.isEmpty()) out.push_back(p);
    }
    region = std::move(out);
}

// The pixels of the context's picture `r` (bounds coordinates) touches.
PixelBox pixelsTouched(const graphics::Context& ctx, const Rect& r) {
    const Rect base = ctx.transform().apply(r);
    const double s = ctx.scale();
    return {int(std::floor(base.minX() * s + 1e-6)), int(std::floor(base.minY() * s + 1e-6)),
            int(std::ceil(base.maxX() * s - 1e-6)), int(std::ceil(base.maxY() * s - 1e-6))};
}

// The pixels of the context's picture wholly inside `r` (bounds
// coordinates), less `margin` all round.
PixelBox pixelsWithin(const graphics::Context& ctx, const Rect& r, int margin) {
    if (!(r.width() > 0) || !(r.height() > 0)) return {};
    const Rect base = ctx.transform().apply(r);
    const double s = ctx.scale();
    PixelBox box{int(std::ceil(base.minX() * s - 1e-6)) + margin, int(std::ceil(base.minY() * s - 1e-6)) + margin,
                 int(std::floor(base.maxX() * s + 1e-6)) - margin, int(std::floor(base.maxY() * s + 1e-6)) - margin};
    return box.isEmpty() ? PixelBox{} : box;
}

namespace {

// How much of its bounds the view paints opaquely, whatever lies beneath.
// A view marked opaque promises that its draw() paints all its bounds; an
// opaque background colour does so too. Rounded corners (of the background,
// or of the clip) leave the cross between the corners.
enum class Opacity { None, Bounds, Cross };

Opacity opacityOf(const View& view) {
    const bool rounded = view.cornerRadius() > 0;
    const bool opaqueDrawing = view.isOpaque() && view.drawsContent();
    if (opaqueDrawing && !(rounded && view.clipsToBounds())) return Opacity::Bounds;
    const auto color = view.presentationBackgroundColor();
    const bool opaqueColor = color && color->a >= 1 && std::isfinite(color->r + color->g + color->b + color->a);
    if (opaqueColor && !rounded) return Opacity::Bounds;
    return opaqueColor || opaqueDrawing ? Opacity::Cross : Opacity::None;
}

}  // namespace

void addCovers(const View& view, const graphics::Context& ctx, const PixelBox& clip, OpaqueCovers& covers) {
    const AffineTransform t = ctx.transform();
    const Opacity opacity = opacityOf(view);
    if (t.b != 0 || t.c != 0 || opacity == Opacity::None) return;
    const bool scaled = std::fabs(t.a) != 1 || std::fabs(t.d) != 1;
    const Rect b = view.presentationBounds();
    if (opacity == Opacity::Bounds) {
        covers.cover(pixelsWithin(ctx, b, scaled ? 2 : 0).intersected(clip));
        return;
    }
    const double r = view.cornerRadius();
    const int margin = scaled ? 2 : 1;
    covers.cover(pixelsWithin(ctx, {b.minX() + r, b.minY(), b.width() - 2 * r, b.height()}, margin).intersected(clip));
    covers.cover(pixelsWithin(ctx, {b.minX(), b.minY() + r, b.width(), b.height() - 2 * r}, margin).intersected(clip));
}


void OpaqueCovers::enter(const View& view) { places_[&view] = Place{count_++, 0}; }

void OpaqueCovers::cover(const PixelBox& box) {
    if (!box.isEmpty() && count_ > 0) covers_.push_back({count_ - 1, box});
}

void OpaqueCovers::leave(const View& view) {
    if (auto it = places_.find(&view); it != places_.end()) it->second.end = count_;
}

std::vector<PixelBox> OpaqueCovers::showing(const View& view, const PixelBox& area, bool withSubviews) const {
    std::vector<PixelBox> region{area};
    const auto it = places_.find(&view);
    if (area.isEmpty() || it == places_.end()) return region;
    const size_t after = withSubviews ? it->second.end : it->second.first + 1;
    auto c = std::lower_bound(covers_.begin(), covers_.end(), after,
                              [](const Cover& cover, size_t n) { return cover.view < n; });
    for (; c != covers_.end() && !region.empty(); ++c)
        if (!c->box.intersected(area).isEmpty()) subtractBox(region, c->box);
    return region;
}

}  // namespace ui
