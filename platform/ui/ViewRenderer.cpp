#include "platform/ui/ViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/graphics/CompositeBatch.h"
#include "platform/graphics/Context.h"
#include "platform/ui/OpaqueCovers.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewMask.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using foundation::AffineTransform;
using foundation::Rect;

// One drawing of a tree: whether kept drawings are used, when drawing
// what lies beneath a view, the path from the drawn root down to that view,
// and when drawing a window's frame, what opaque views hide in it.
struct Pass {
    bool keep = true;
    const std::vector<const View*>* beneath = nullptr;
    size_t level = 0;  // the drawn view's place on `beneath`
    const OpaqueCovers* covers = nullptr;

    Pass plain() const { return Pass{keep, nullptr, 0, covers}; }
    // For drawing into a picture of its own: the frame's covers do not apply.
    Pass elsewhere() const { return Pass{keep, beneath, level, nullptr}; }
};

void drawLayer(const View& view, graphics::Context& ctx, const Pass& pass);
void drawChild(const View& view, graphics::Context& ctx, const Pass& pass);

// ------------------------------------------------------------ geometry

Rect intersection(const Rect& a, const Rect& b) {
    double x0 = std::fmax(a.minX(), b.minX()), y0 = std::fmax(a.minY(), b.minY());
    double x1 = std::fmin(a.maxX(), b.maxX()), y1 = std::fmin(a.maxY(), b.maxY());
    if (!(x1 > x0) || !(y1 > y0)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect grown(const Rect& r, double by) { return {r.minX() - by, r.minY() - by, r.width() + 2 * by, r.height() + 2 * by}; }

double areaOf(const Rect& r) { return r.width() * r.height(); }

// How far a shadow's blur spreads, in base points: three sigmas (sigma is
// half the radius) and a pixel's slack.
double blurReach(const Shadow& s) { return 1.5 * s.radius + 1; }

// Where the view and the subviews it does not clip draw, in its bounds
// coordinates (`unit` base points each): the shadows those subviews cast
// included, not the view's own.
Rect visualExtent(const View& view, double unit) {
    Rect b = view.presentationBounds();
    if (view.clipsToBounds()) return b;
    double x0 = b.minX(), y0 = b.minY(), x1 = b.maxX(), y1 = b.maxY();
    for (const auto& child : view.subviews()) {
        foundation::AffineTransform toSuperview = child->transformToSuperview(true);
        const double det = toSuperview.a * toSuperview.d - toSuperview.b * toSuperview.c;
        if (child->isHidden() || det == 0) continue;
        const double childUnit = unit * std::sqrt(std::fabs(det));
        Rect r = visualExtent(*child, childUnit);
        // Offset and blurred in base points whatever the child's turn: its
        // reach every way round.
        if (const Shadow& s = child->shadow(); s.visible())
            r = grown(r, (blurReach(s) + std::hypot(s.offset.width, s.offset.height)) / childUnit);
        r = toSuperview.apply(r);
        x0 = std::fmin(x0, r.minX());
        y0 = std::fmin(y0, r.minY());
        x1 = std::fmax(x1, r.maxX());
        y1 = std::fmax(y1, r.maxY());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Base points per bounds unit under `t`.
double unitOf(const AffineTransform& t) { return std::sqrt(std::fabs(t.a * t.d - t.b * t.c)); }

// The shadow's reach around `extent`, in bounds units (`unit` base points
// each: offsets and blur are given in base points).
Rect growForShadow(const Rect& extent, const Shadow& s, double unit) {
    double grow = blurReach(s) / unit;
    double ox = s.offset.width / unit, oy = s.offset.height / unit;
    double x0 = std::fmin(extent.minX(), extent.minX() + ox) - grow;
    double y0 = std::fmin(extent.minY(), extent.minY() + oy) - grow;
    double x1 = std::fmax(extent.maxX(), extent.maxX() + ox) + grow;
    double y1 = std::fmax(extent.maxY(), extent.maxY() + oy) + grow;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether `t` turns and mirrors nothing and scales the same both ways.
bool isUpright(const AffineTransform& t) { return t.b == 0 && t.c == 0 && t.a == t.d && t.a > 0; }

// Pixels per bounds unit when the context draws upright (no turn, no
// mirror, the same scale both ways), else 0.
double uprightPixels(const graphics::Context& ctx) {
    AffineTransform t = ctx.transform();
    return isUpright(t) ? t.a * ctx.scale() : 0;
}

// `t` (bounds to base points, `scale` pixels a base point) moved so that
// the bounds origin falls on a whole pixel.
AffineTransform onWholePixels(AffineTransform t, double scale) {
    t.tx = std::round(t.tx * scale) / scale;
    t.ty = std::round(t.ty * scale) / scale;
    return t;
}

// Puts the bounds origin of an upright context on a whole pixel, so that a
// view moved by any amount is drawn with the same pixels as before, only
// shifted: what it keeps is drawn back without resampling.
void snapToPixels(graphics::Context& ctx) {
    if (uprightPixels(ctx) <= 0) return;
    ctx.setTransform(onWholePixels(ctx.transform(), ctx.scale()));
}

// `r` grown out to whole pixels of the context's picture (the context draws
// upright). A kept picture of that area is drawn back pixel for pixel.
Rect onPixelGrid(const graphics::Context& ctx, const Rect& r) {
    AffineTransform t = ctx.transform();
    const double s = ctx.scale();
    const double x0 = std::floor((t.a * r.minX() + t.tx) * s + 1e-6), x1 = std::ceil((t.a * r.maxX() + t.tx) * s - 1e-6);
    const double y0 = std::floor((t.d * r.minY() + t.ty) * s + 1e-6), y1 = std::ceil((t.d * r.maxY() + t.ty) * s - 1e-6);
    return {(x0 / s - t.tx) / t.a, (y0 / s - t.ty) / t.d, (x1 - x0) / (t.a * s), (y1 - y0) / (t.d * s)};
}

// The part of `area` worth drawing: empty when nothing of it shows, `area`
// itself when it is small or most of it shows, else the visible part grown
// by `reach` (what a blur pulls in), on the pixel grid. Drawing a region of
// a big view (a magnifier) then draws only that region.
Rect partToDraw(const graphics::Context& ctx, const Rect& area, double reach) {
    constexpr double kSmallPixels = 1 << 19;  // about 720 x 720 pixels
    Rect visible = intersection(area, ctx.clipBounds());
    if (visible.isEmpty()) return {};
    const double pixels = uprightPixels(ctx);
    if (areaOf(visible) * 4 >= areaOf(area) || areaOf(area) * pixels * pixels <= kSmallPixels) return area;
    return intersection(area, onPixelGrid(ctx, grown(visible, reach)));
}

// ------------------------------------------------------------ opaque covers

// Numbers the views of the tree in drawing order and collects the covers
// of those drawn straight into the frame, placing them as drawChild does.
// `clip`: the pixels the clipping ancestors leave.
void collectCovers(const View& view, graphics::Context& ctx, OpaqueCovers& covers, PixelBox clip, bool straight) {
    covers.enter(view);
    straight = straight && view.presentationAlpha() >= 1 && !view.mask();
    if (straight) addCovers(view, ctx, clip, covers);
    if (view.clipsToBounds()) {
        if (view.cornerRadius() > 0) straight = false;
        else clip = clip.intersected(pixelsWithin(ctx, view.presentationBounds(), 0));
    }
    for (const auto& child : view.subviews()) {
        if (child->isHidden() || child->presentationAlpha() <= 0) continue;
        const AffineTransform toSuperview = child->transformToSuperview(true);
        if (toSuperview.a * toSuperview.d - toSuperview.b * toSuperview.c == 0) continue;
        ctx.save();
        ctx.concat(toSuperview);
        snapToPixels(ctx);
        collectCovers(*child, ctx, covers, clip, straight);
        ctx.restore();
    }
    covers.leave(view);
}

// The frame's pixels where what the view draws over `extent` (its whole
// tree, or its own content) still shows: nullopt when no cover touches it,
// empty when nothing of it shows.
std::optional<std::vector<PixelBox>> showingPixels(const View& view, const graphics::Context& ctx,
                                                   const Pass& pass, const Rect& extent, bool withSubviews) {
    if (!pass.covers) return std::nullopt;
    const PixelBox area = pixelsTouched(ctx, extent).intersected(pass.covers->area());
    if (area.isEmpty()) return std::nullopt;
    std::vector<PixelBox> showing = pass.covers->showing(view, area, withSubviews);
    if (showing.size() == 1 && showing.front() == area) return std::nullopt;
    return showing;
}

// Clips the context to a box of the frame's pixels.
void clipToPixels(graphics::Context& ctx, const PixelBox& b) {
    const AffineTransform t = ctx.transform();
    const double s = ctx.scale();
    ctx.setTransform(AffineTransform::identity());
    ctx.clipToRect({b.x0 / s, b.y0 / s, (b.x1 - b.x0) / s, (b.y1 - b.y0) / s});
    ctx.setTransform(t);
}

// Clips the context to what shows (boxes of the frame's pixels, not
// overlapping): to the box around them when they fill most of it (one box
// costs least), else to the boxes themselves (pictures are then drawn box
// by box).
void clipToPixels(graphics::Context& ctx, const std::vector<PixelBox>& boxes) {
    PixelBox around = boxes.front();
    int64_t area = 0;
    for (const PixelBox& b : boxes) {
        around = {std::min(around.x0, b.x0), std::min(around.y0, b.y0), std::max(around.x1, b.x1),
                  std::max(around.y1, b.y1)};
        area += int64_t(b.x1 - b.x0) * (b.y1 - b.y0);
    }
    if (area * 4 >= int64_t(around.x1 - around.x0) * (around.y1 - around.y0) * 3) return clipToPixels(ctx, around);
    const AffineTransform t = ctx.transform();
    const double s = ctx.scale();
    graphics::Path path;
    for (const PixelBox& b : boxes) path.addRect({b.x0 / s, b.y0 / s, (b.x1 - b.x0) / s, (b.y1 - b.y0) / s});
    ctx.setTransform(AffineTransform::identity());
    ctx.clip(path);
    ctx.setTransform(t);
}

// Clips the context to what still shows of the view's tree (a view draws
// within its extent). False when nothing of it shows: it need not be
// drawn.
bool clipToShowing(const View& view, graphics::Context& ctx, const Pass& pass, const Rect& extent) {
    const auto showing = showingPixels(view, ctx, pass, extent, true);
    if (!showing) return true;
    if (showing->empty()) return false;
    clipToPixels(ctx, *showing);
    return true;
}

// ------------------------------------------------------------ kept drawings

// Whether what the view's layer shows changes without its content version
// changing: its size or background animates, or something inside it does.
bool changesWhileDrawn(const View& view) {
    for (const auto& a : view.animations())
        if (a.property == AnimatedProperty::Bounds || a.property == AnimatedProperty::BackgroundColor) return true;
    for (const auto& c : view.subviews())
        if (c->isAnimating() || changesWhileDrawn(*c)) return true;
    return false;
}

bool animatesSize(const View& view) {
    const auto& list = view.animations();
    return std::any_of(list.begin(), list.end(), [](auto& a) { return a.property == AnimatedProperty::Bounds; });
}

bool animatesWithin(const View& view) {
    if (view.isAnimating()) return true;
    const auto& list = view.subviews();
    return std::any_of(list.begin(), list.end(), [](auto& c) { return animatesWithin(*c); });
}

bool paintsBeneathWithin(const View& view) {
    if (view.drawsWhatLiesBeneath()) return true;
    const auto& list = view.subviews();
    return std::any_of(list.begin(), list.end(), [](auto& c) { return paintsBeneathWithin(*c); });
}

// Whether what lies beneath the view moves by itself: a superview, or at
// any level a subview drawn before it, animates.
bool beneathAnimates(const View& view) {
    for (const View* v = &view; v->superview(); v = v->superview()) {
        const View& parent = *v->superview();
        if (parent.isAnimating()) return true;
        for (const auto& sibling : parent.subviews()) {
            if (sibling.get() == v) break;
            if (animatesWithin(*sibling)) return true;
        }
    }
    return false;
}

// For a drawing of `view` that holds a view painting what lies beneath it
// (`paintsBeneath`: the view itself, or anything in its tree, as the
// drawing goes): the content version of the whole tree it is drawn in,
// since a change anywhere may lie beneath that view; 0 for other drawings.
uint64_t beneathVersion(const View& view, bool paintsBeneath) {
    if (!paintsBeneath) return 0;
    const View* root = &view;
    while (root->superview()) root = root->superview();
    return root->contentVersion();
}

// Whether a drawing holding such a view can be kept now: not while what
// lies beneath it animates.
bool beneathSettled(const View& view, bool paintsBeneath) { return !paintsBeneath || !beneathAnimates(view); }

// What a kept drawing was made for. Areas come out of the context's
// transform and may differ in the last bits after a move: they match when
// they agree to a thousandth of a pixel.
struct Key {
    uint64_t version = 0;
    uint64_t beneath = 0;  // beneathVersion()
    double pixels = 0;
    Rect bounds, area;

    bool matches(const Key& o) const {
        const double e = 1e-3 / pixels;
        auto near = [e](double a, double b) { return std::fabs(a - b) < e; };
        return version == o.version && beneath == o.beneath && pixels == o.pixels && bounds == o.bounds &&
               near(area.minX(), o.area.minX()) &&
               near(area.minY(), o.area.minY()) && near(area.width(), o.area.width()) &&
               near(area.height(), o.area.height());
    }
};

// What draw() painted over `area` (bounds coordinates on the pixel grid).
struct OwnDrawing {
    Key key;
    graphics::ImagePtr image;
    graphics::ImagePtr rounded;  // `image` within the view's rounded corners, once asked for
    double roundedRadius = 0;    // the corner radius `rounded` was made for
};

// The shadow the layer casts over `key.area` and the whole layer at full
// alpha over `contentArea`, drawn one after the other when the view is
// faded; both in one picture over `key.area` for drawing it unfaded.
struct LayerDrawing {
    Key key;
    Shadow shadow;
    Rect contentArea;
    graphics::ImagePtr content, shade, both;
};

struct KeptDrawings {
    OwnDrawing own;
    LayerDrawing layer;
};

KeptDrawings& keptOf(const View& view) {
    if (!view.renderCache()) view.renderCache() = std::make_shared<KeptDrawings>();
    return *std::static_pointer_cast<KeptDrawings>(view.renderCache());
}

// A context for drawing `area` of a view at `pixels` per bounds unit, for
// drawing into `into` (whose way of drawing large pictures it takes).
std::unique_ptr<graphics::Context> contextFor(const Rect& area, double pixels, const graphics::Context& into) {
    auto ctx = graphics::Context::create(area.size, pixels, false);
    if (!ctx) return ctx;
    ctx->translate(-area.origin.x, -area.origin.y);
    ctx->setDrawsReducedCopies(into.drawsReducedCopies());
    return ctx;
}

// A context for a picture of a view tree. Screens are drawn frame after
// frame: large pictures drawn small come from reduced copies.
std::unique_ptr<graphics::Context> treeContext(foundation::Size size, double scale, graphics::ImagePtr reuse = nullptr) {
    auto ctx = graphics::Context::create(size, scale, false, std::move(reuse));
    if (ctx) ctx->setDrawsReducedCopies(true);
    return ctx;
}

// ------------------------------------------------------------ drawing

bool paintsBackground(const View& view) {
    const auto color = view.presentationBackgroundColor();
    return (color && color->a > 0) || view.backgroundPattern() != nullptr;
}

void drawBackground(const View& view, graphics::Context& ctx, const Rect& bounds) {
    auto color = view.presentationBackgroundColor();
    bool pattern = view.backgroundPattern() != nullptr;
    if (!paintsBackground(view)) return;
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

// `picture` (over `area`, on the pixel grid) within `corners` (a rounded
// clip), on a picture of its own: composited from there, it lands on whole
// pixels as it is, and the corners are not worked out again each frame.
graphics::ImagePtr withinCorners(const graphics::ImagePtr& picture, const Rect& area, const graphics::Path& corners,
                                 double pixels, const graphics::Context& into) {
    auto ctx = contextFor(area, pixels, into);
    if (!ctx) return nullptr;
    ctx->clip(corners);
    ctx->drawImage(*picture, area);
    return ctx->image();
}

// The view's draw(), through its kept drawing when the context is upright.
// `corners`: the view's rounded clip when it clips to them (the caller
// clips to them for what follows).
void drawOwn(const View& view, graphics::Context& ctx, const Rect& bounds, const Pass& pass,
             const graphics::Path* corners) {
    const double pixels = uprightPixels(ctx);
    if (pixels <= 0 || bounds.isEmpty() || animatesSize(view) || !beneathSettled(view, view.drawsWhatLiesBeneath())) {
        if (corners) ctx.clip(*corners);
        const_cast<View&>(view).draw(ctx, bounds);
        return;
    }
    OwnDrawing& kept = keptOf(view).own;
    const Rect full = onPixelGrid(ctx, bounds);
    Key key{view.contentVersion(), beneathVersion(view, view.drawsWhatLiesBeneath()), pixels, bounds, full};
    if (!pass.keep || !kept.image || !kept.key.matches(key)) {
        const Rect area = partToDraw(ctx, full, 0);
        if (area.isEmpty()) return;
        auto own = contextFor(area, pixels, ctx);
        if (!own) return;
        own->clipToRect(bounds);
        const_cast<View&>(view).draw(*own, bounds);
        if (!pass.keep || !(area == full)) {
            graphics::ImagePtr drawn = corners ? withinCorners(own->image(), area, *corners, pixels, ctx) : own->image();
            if (drawn) ctx.drawImage(*drawn, area);
            return;
        }
        kept = {key, own->image(), nullptr, 0};
    }
    if (corners && (!kept.rounded || kept.roundedRadius != view.cornerRadius())) {
        kept.rounded = withinCorners(kept.image, full, *corners, pixels, ctx);
        kept.roundedRadius = view.cornerRadius();
    }
    const graphics::ImagePtr& drawn = corners ? kept.rounded : kept.image;
    if (drawn) ctx.drawImage(*drawn, full);
}

// Draws the subviews in order. When drawing what lies beneath a view, stops
// at the next view on the path (going into it unless it is that view) and
// says so.
bool drawSubviews(const View& view, graphics::Context& ctx, const Pass& pass) {
    const View* next = pass.beneath ? (*pass.beneath)[pass.level + 1] : nullptr;
    for (const auto& child : view.subviews()) {
        if (child.get() == next) {
            if (pass.level + 2 < pass.beneath->size()) drawChild(*child, ctx, Pass{pass.keep, pass.beneath, pass.level + 1, pass.covers});
            return true;
        }
        drawChild(*child, ctx, pass.plain());
    }
    return false;
}

// The view's background and draw(), clipped to what still shows of them.
void drawOwnShowing(const View& view, graphics::Context& ctx, const Pass& pass, const graphics::Path* corners) {
    if (!view.drawsContent() && !paintsBackground(view)) return;
    const Rect bounds = view.presentationBounds();
    const auto showing = showingPixels(view, ctx, pass, bounds, false);
    if (showing && showing->empty()) return;
    ctx.save();
    if (showing) clipToPixels(ctx, *showing);
    drawBackground(view, ctx, bounds);
    if (view.drawsContent()) {
        if (!corners && view.clipsToBounds()) ctx.clipToRect(bounds);
        drawOwn(view, ctx, bounds, pass, corners);
    }
    ctx.restore();
}

// What a view's layer holds: background, own drawing, subviews and border,
// clipped and masked, in its bounds coordinates, at full alpha.
void drawContents(const View& view, graphics::Context& ctx, const Pass& pass) {
    Rect bounds = view.presentationBounds();
    const auto& mask = view.mask();
    bool pictureMask = mask && mask->picture;
    ctx.save();
    if (mask && !pictureMask && !mask->path.isEmpty()) ctx.clip(mask->path);
    if (pictureMask) ctx.clipToRect(mask->rect);

    std::optional<graphics::Path> corners;
    if (view.clipsToBounds() && view.cornerRadius() > 0) corners = roundedRectPath(bounds, view.cornerRadius());
    drawOwnShowing(view, ctx, pass, corners ? &*corners : nullptr);
    ctx.save();
    if (corners) ctx.clip(*corners);
    else if (view.clipsToBounds()) ctx.clipToRect(bounds);
    bool stopped = drawSubviews(view, ctx, pass);
    ctx.restore();
    if (!stopped) drawBorder(view, ctx, bounds);

    if (pictureMask) {
        ctx.setBlendMode(graphics::BlendMode::DestinationIn);
        ctx.setAlpha(1);
        ctx.drawImage(*mask->picture, mask->rect);
    }
    ctx.restore();
}

// ------------------------------------------------------------ shared shadows

// The shadows made lately, shared by layers of the same shape: a list of
// like cells or cards casts one shadow, blurred once. A shadow is taken
// over when everything that decides its pixels is the same: the layer's
// content pixel for pixel, where the content lies in the shadow's picture,
// that picture's size, the pixels per point and the shadow. Where either
// lies on the screen plays no part (both are on whole pixels).
struct SharedShade {
    Shadow shadow;
    double unit = 0, pixels = 0;
    int width = 0, height = 0, contentX = 0, contentY = 0;
    graphics::ImagePtr content, shade, both;
};
constexpr size_t kSharedShades = 16;

std::vector<SharedShade>& sharedShades() {
    thread_local std::vector<SharedShade> list;  // the last used first
    return list;
}

bool samePixels(const graphics::Image& a, const graphics::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight() || a.scale() != b.scale()) return false;
    const size_t bytes = static_cast<size_t>(a.pixelWidth()) * 4;
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(a.row(y), b.row(y), bytes) != 0) return false;
    return true;
}

// What a shadow is made for, its pictures not yet made.
SharedShade shadeShape(const Shadow& s, double unit, double pixels, const Rect& shadeArea, const Rect& contentArea,
                       graphics::ImagePtr content) {
    auto px = [pixels](double v) { return static_cast<int>(std::lround(v * pixels)); };
    return {s, unit, pixels, px(shadeArea.width()), px(shadeArea.height()), px(contentArea.minX() - shadeArea.minX()),
            px(contentArea.minY() - shadeArea.minY()), std::move(content), nullptr, nullptr};
}

const SharedShade* findSharedShade(const SharedShade& want) {
    auto& list = sharedShades();
    for (size_t i = 0; i < list.size(); ++i) {
        const SharedShade& e = list[i];
        if (e.shadow == want.shadow && e.unit == want.unit && e.pixels == want.pixels && e.width == want.width &&
            e.height == want.height && e.contentX == want.contentX && e.contentY == want.contentY &&
            samePixels(*e.content, *want.content)) {
            std::rotate(list.begin(), list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(i) + 1);
            return &list.front();
        }
    }
    return nullptr;
}

void shareShade(SharedShade made) {
    auto& list = sharedShades();
    list.insert(list.begin(), std::move(made));
    if (list.size() > kSharedShades) list.pop_back();
}

// The shadow of `content` (over `contentArea`) cast over `shadeArea`, and
// the content drawn over it.
struct Shade {
    graphics::ImagePtr shade, both;
};
std::optional<Shade> makeShade(const Shadow& s, double unit, double pixels, const Rect& shadeArea,
                               const Rect& contentArea, const graphics::ImagePtr& content,
                               const graphics::Context& ctx) {
    auto shade = contextFor(shadeArea, pixels, ctx);
    if (!shade) return std::nullopt;
    if (!content) return Shade{shade->image(), shade->image()};
    // Draw the content out of sight with its shadow thrown back in place:
    // only the shadow lands on the picture. It is moved by whole pixels, so
    // that the content is copied, not resampled, on its way.
    const double away = std::ceil((shadeArea.width() + contentArea.width() + 16) * pixels - 1e-6) / pixels;
    shade->setShadow({s.offset.width / unit + away, s.offset.height / unit}, s.radius / unit,
                     s.color.withAlpha(s.color.a * s.opacity));
    shade->drawImage(*content, {contentArea.minX() - away, contentArea.minY(), contentArea.width(), contentArea.height()});
    auto together = contextFor(shadeArea, pixels, ctx);
    if (!together) return std::nullopt;
    together->drawImage(*shade->image(), shadeArea);
    together->drawImage(*content, contentArea);
    return Shade{shade->image(), together->image()};
}

// The layer and its shadow over the part of `full` worth drawing, kept when
// that is all of it. nullopt when nothing of it shows. `paintsBeneath`:
// whether anything in the view's tree paints what lies beneath it.
std::optional<LayerDrawing> layerDrawing(const View& view, const graphics::Context& ctx, const Rect& extent,
                                         double unit, const Pass& pass, bool paintsBeneath) {
    const Shadow& s = view.shadow();
    const double pixels = unit * ctx.scale();
    const Rect full = onPixelGrid(ctx, growForShadow(extent, s, unit));
    LayerDrawing& kept = keptOf(view).layer;
    Key key{view.contentVersion(), beneathVersion(view, paintsBeneath), pixels, view.presentationBounds(), full};
    if (pass.keep && kept.shade && kept.key.matches(key) && kept.shadow == s) return kept;

    const double reach = (blurReach(s) + std::fabs(s.offset.width) + std::fabs(s.offset.height)) / unit;
    // A part is drawn a blur's reach wider than what shows, so that the
    // shown pixels see all they would in the whole.
    const Rect shadeArea = partToDraw(ctx, full, blurReach(s) / unit);
    if (shadeArea.isEmpty()) return std::nullopt;
    const Rect contentArea = intersection(onPixelGrid(ctx, extent), onPixelGrid(ctx, grown(shadeArea, reach)));
    graphics::ImagePtr content;
    if (!contentArea.isEmpty()) {
        auto contentCtx = contextFor(contentArea, pixels, ctx);
        if (!contentCtx) return std::nullopt;
        drawContents(view, *contentCtx, pass.plain().elsewhere());
        content = contentCtx->image();
    }
    // Drawings made afresh share nothing: they are what shared ones must match.
    const bool share = pass.keep && content;
    SharedShade shape = shadeShape(s, unit, pixels, shadeArea, contentArea, content);
    std::optional<Shade> made;
    if (const SharedShade* shared = share ? findSharedShade(shape) : nullptr) {
        made = Shade{shared->shade, shared->both};
    } else {
        made = makeShade(s, unit, pixels, shadeArea, contentArea, content, ctx);
        if (!made) return std::nullopt;
        if (share) {
            shape.shade = made->shade;
            shape.both = made->both;
            shareShade(std::move(shape));
        }
    }
    LayerDrawing drawing{Key{key.version, key.beneath, pixels, key.bounds, shadeArea}, s, contentArea, content,
                         made->shade, made->both};
    if (pass.keep && shadeArea == full) kept = drawing;
    return drawing;
}

// A layer casting a shadow that is not kept (turned, or changing while
// drawn): drawn into a picture on the context's pixel grid covering what
// the shadow's blur needs around the clip (the layer's pixels outside the
// clip included), then drawn back with its shadow. Drawing a region of the
// screen thus gives the pixels that drawing all of it gives.
void drawShadowedLayer(const View& view, graphics::Context& ctx, const Pass& pass, double alpha, double unit) {
    const Shadow& s = view.shadow();
    const Rect extent = visualExtent(view, unit);
    ctx.clipToRect(growForShadow(extent, s, unit));
    const AffineTransform t = ctx.transform();
    const double scale = ctx.scale();
    ctx.save();
    ctx.setTransform(AffineTransform::identity());
    const Rect clip = ctx.clipBounds();  // base points
    ctx.restore();
    const double reach = blurReach(s) + std::fabs(s.offset.width) + std::fabs(s.offset.height);
    const Rect need = intersection(t.apply(extent), grown(clip, reach));
    if (need.isEmpty()) return;
    const double x0 = std::floor(need.minX() * scale), y0 = std::floor(need.minY() * scale);
    const double x1 = std::ceil(need.maxX() * scale), y1 = std::ceil(need.maxY() * scale);
    const Rect area{x0 / scale, y0 / scale, (x1 - x0) / scale, (y1 - y0) / scale};
    auto layer = graphics::Context::create(area.size, scale, false);
    if (!layer) return;
    layer->setDrawsReducedCopies(ctx.drawsReducedCopies());
    layer->setTransform(t.concat(AffineTransform::translation(-area.minX(), -area.minY())));
    drawContents(view, *layer, pass.elsewhere());
    ctx.save();
    ctx.setTransform(AffineTransform::identity());
    ctx.setAlpha(alpha);
    ctx.setShadow(s.offset, s.radius, s.color.withAlpha(s.color.a * s.opacity));
    ctx.drawImage(*layer->image(), area);
    ctx.restore();
}

// Draws the view's layer in its bounds coordinates: shadow, then the
// contents, through a transparency layer when alpha or a mask needs one.
void drawLayer(const View& view, graphics::Context& ctx, const Pass& pass) {
    double alpha = view.presentationAlpha();
    bool shadow = view.shadow().visible();
    foundation::AffineTransform t = ctx.transform();
    double unit = unitOf(t);
    if (!(unit > 0)) return;

    if (!shadow && view.renderCache()) keptOf(view).layer = {};  // its shadow went: let the pictures go
    ctx.save();
    if (shadow && pass.beneath) {
        shadow = false;  // cast by the whole layer, the view beneath included
    } else if (const bool paintsBeneath = shadow && paintsBeneathWithin(view);
               shadow && uprightPixels(ctx) > 0 && !changesWhileDrawn(view) && beneathSettled(view, paintsBeneath)) {
        if (auto layer = layerDrawing(view, ctx, visualExtent(view, unit), unit, pass, paintsBeneath)) {
            if (alpha >= 1) {
                ctx.drawImage(*layer->both, layer->key.area);
            } else {
                ctx.setAlpha(alpha);
                ctx.drawImage(*layer->shade, layer->key.area);
                if (layer->content) ctx.drawImage(*layer->content, layer->contentArea);
            }
        }
        ctx.restore();
        return;
    }
    if (shadow) {
        drawShadowedLayer(view, ctx, pass, alpha, unit);
        ctx.restore();
        return;
    }
    bool group = alpha < 1 || view.mask();
    if (group) {
        // The layer covers only what the view draws.
        ctx.clipToRect(visualExtent(view, unit));
        ctx.setAlpha(alpha);
        ctx.beginTransparencyLayer();
        ctx.setAlpha(1);
    }
    drawContents(view, ctx, pass);
    if (group) ctx.endTransparencyLayer();
    ctx.restore();
}

// Where the view draws (its layer and shadow), in its bounds coordinates.
Rect drawnExtent(const View& view, const graphics::Context& ctx) {
    const double unit = unitOf(ctx.transform());
    const Rect extent = visualExtent(view, unit);
    if (!view.shadow().visible()) return extent;
    return growForShadow(extent, view.shadow(), unit);
}

// Draws a subview where its superview puts it, on whole pixels; not at all
// when it lies wholly outside the clip (a region being drawn again).
void drawChild(const View& view, graphics::Context& ctx, const Pass& pass) {
    if (view.isHidden() || view.presentationAlpha() <= 0) return;
    foundation::AffineTransform toSuperview = view.transformToSuperview(true);
    if (toSuperview.a * toSuperview.d - toSuperview.b * toSuperview.c == 0) return;  // scaled to nothing
    ctx.save();
    ctx.concat(toSuperview);
    snapToPixels(ctx);
    // Drawn only when any of it falls in the clip and is not hidden under
    // opaque views drawn later.
    const Rect extent = drawnExtent(view, ctx);
    if (!intersection(extent, ctx.clipBounds()).isEmpty() && clipToShowing(view, ctx, pass, extent))
        drawLayer(view, ctx, pass);
    ctx.restore();
}

void drawRoot(const View& view, graphics::Context& ctx, const Pass& pass) {
    if (view.isHidden() || view.presentationAlpha() <= 0) return;
    drawLayer(view, ctx, pass);
}

}  // namespace

void ViewRenderer::drawInSuperview(const View& view, graphics::Context& ctx) { drawChild(view, ctx, Pass{}); }

void ViewRenderer::drawAsRoot(const View& view, graphics::Context& ctx, bool keptDrawings) {
    drawRoot(view, ctx, Pass{keptDrawings, nullptr, 0, nullptr});
}

void ViewRenderer::drawFrame(const View& root, graphics::Context& ctx) {
    if (root.isHidden() || root.presentationAlpha() <= 0) return;
    // The frame's many small composites are done together, split by rows.
    graphics::CompositeBatch batch(ctx);
    OpaqueCovers covers;
    ctx.save();
    ctx.setTransform(AffineTransform::identity());
    const Rect clip = ctx.clipBounds();  // base points
    ctx.restore();
    const double s = ctx.scale();
    covers.setArea({int(std::floor(clip.minX() * s + 1e-6)), int(std::floor(clip.minY() * s + 1e-6)),
                    int(std::ceil(clip.maxX() * s - 1e-6)), int(std::ceil(clip.maxY() * s - 1e-6))});
    collectCovers(root, ctx, covers, covers.area(), true);
    drawRoot(root, ctx, Pass{true, nullptr, 0, &covers});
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

// ------------------------------------------------------------ snapshots

namespace {

enum class Drawing { Kept, Afresh, Frame };

graphics::ImagePtr drawBoundsPicture(const View& view, double scale, graphics::ImagePtr reuse, Drawing how) {
    Rect b = view.presentationBounds();
    if (b.isEmpty() || !(scale > 0)) return nullptr;
    auto ctx = treeContext(b.size, scale, std::move(reuse));
    if (!ctx) return nullptr;
    ctx->translate(-b.origin.x, -b.origin.y);
    if (how == Drawing::Frame) ViewRenderer::drawFrame(view, *ctx);
    else ViewRenderer::drawAsRoot(view, *ctx, how == Drawing::Kept);
    return ctx->image();
}

}  // namespace

graphics::ImagePtr snapshot(const View& view, double scale) { return drawBoundsPicture(view, scale, nullptr, Drawing::Kept); }

graphics::ImagePtr frameSnapshot(const View& view, double scale, graphics::ImagePtr reuse) {
    return drawBoundsPicture(view, scale, std::move(reuse), Drawing::Frame);
}

graphics::ImagePtr snapshotAfresh(const View& view, double scale) {
    return drawBoundsPicture(view, scale, nullptr, Drawing::Afresh);
}

graphics::ImagePtr snapshot(const View& view, const Rect& rect, double scale) {
    if (rect.isEmpty() || !(scale > 0)) return nullptr;
    auto ctx = treeContext(rect.size, scale);
    if (!ctx) return nullptr;
    ctx->translate(-rect.minX(), -rect.minY());
    ctx->clipToRect(view.presentationBounds());
    ViewRenderer::drawAsRoot(view, *ctx);
    return ctx->image();
}

graphics::ImagePtr snapshotBeneath(const View& view, double scale) {
    Rect b = view.presentationBounds();
    if (b.isEmpty() || !(scale > 0)) return nullptr;
    std::vector<const View*> path;
    AffineTransform toRoot;
    for (const View* v = &view; v; v = v->superview()) {
        path.push_back(v);
        if (v->superview()) toRoot = toRoot.concat(v->transformToSuperview(true));
    }
    std::reverse(path.begin(), path.end());
    if (toRoot.a * toRoot.d - toRoot.b * toRoot.c == 0) return nullptr;
    auto ctx = treeContext(b.size, scale);
    if (!ctx) return nullptr;
    if (path.size() > 1) {
        ctx->translate(-b.origin.x, -b.origin.y);
        ctx->concat(toRoot.inverted());
        drawRoot(*path.front(), *ctx, Pass{true, &path, 0, nullptr});
    }
    return ctx->image();
}

Rect areaOnScreen(const View& view, const Rect* part) {
    std::vector<const View*> path;
    for (const View* v = &view; v; v = v->superview()) path.push_back(v);
    const View* root = path.back();
    if (!dynamic_cast<const Window*>(root)) return {};
    // toRoot[i]: level i's bounds coordinates to the window's, on whole
    // pixels of its frame where drawing the frame puts them (upright).
    const double scale = static_cast<const Window*>(root)->scale();
    std::vector<AffineTransform> toRoot(path.size());
    for (size_t i = path.size() - 1; i-- > 0;) {
        toRoot[i] = path[i]->transformToSuperview(true).concat(toRoot[i + 1]);
        if (isUpright(toRoot[i])) toRoot[i] = onWholePixels(toRoot[i], scale);
    }
    for (const AffineTransform& t : toRoot)
        if (t.a * t.d - t.b * t.c == 0) return {};
    // Shadows are offset and blurred in window points, whatever the transform.
    Rect area = toRoot[0].apply(part ? *part : visualExtent(view, unitOf(toRoot[0])));
    if (view.shadow().visible()) area = growForShadow(area, view.shadow(), 1);
    for (size_t i = 1; i < path.size(); ++i) {
        const View& above = *path[i];
        if (above.isHidden() || above.presentationAlpha() <= 0) return {};
        if (above.clipsToBounds() || i + 1 == path.size())
            area = intersection(area, toRoot[i].apply(above.presentationBounds()));
        if (above.shadow().visible() && i + 1 < path.size()) area = growForShadow(area, above.shadow(), 1);
        if (area.isEmpty()) return {};
    }
    return area;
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
