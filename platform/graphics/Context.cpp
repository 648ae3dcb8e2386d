/*
 * Draws shapes, pictures and shadows into an Image through a Cairo context. Cairo holds the
 * matrix, clip and line style, while state_ holds the paints, alpha, blend mode, shadow and
 * interpolation, so save() and restore() must move both together. Most drawing calls describe
 * themselves as a DrawOp and hand it to perform(), which lays the shadow first and then composites
 * the op with the current blend mode and alpha. Pictures pass through a choice of source first: a
 * copy made for the displayed size, a reduced picture, or the picture itself. User coordinates are
 * points; the context's scale is part of the Cairo matrix and is taken out again wherever a
 * transform is reported. Code that reaches the pixels without going through an op has to tell
 * CompositeBatch beforehand.
 */
#include "platform/graphics/Context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/graphics/Blur.h"
#include "platform/graphics/CompositeBatch.h"
#include "platform/graphics/DrawOp.h"
#include "platform/graphics/PixelMath.h"
#include "platform/graphics/ReducedPicture.h"
#include "platform/graphics/FiniteGeometry.h"

namespace graphics {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Cairo takes the two columns in turn, so a point maps to x' = a x + c y + tx and y' = b x + d y +
// ty; fromCairo reads the fields back in the same order.
cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

AffineTransform fromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

cairo_filter_t cairoFilter(InterpolationQuality q) {
    switch (q) {
        case InterpolationQuality::None: return CAIRO_FILTER_NEAREST;
        case InterpolationQuality::Low: return CAIRO_FILTER_BILINEAR;
        case InterpolationQuality::Medium: return CAIRO_FILTER_GOOD;
        case InterpolationQuality::High: return CAIRO_FILTER_BEST;
    }
    // Reached only by a value outside the enumeration; the cases above return for each named one.
    return CAIRO_FILTER_GOOD;
}

// Both contexts need the same matrix for the result to match, because line width and dashes are
// lengths in user space. With no dashes n is 0, which sets a solid line.
void copyStrokeStyle(cairo_t* from, cairo_t* to) {
    cairo_set_line_width(to, cairo_get_line_width(from));
    cairo_set_line_cap(to, cairo_get_line_cap(from));
    cairo_set_line_join(to, cairo_get_line_join(from));
    cairo_set_miter_limit(to, cairo_get_miter_limit(from));
    int n = cairo_get_dash_count(from);
    std::vector<double> dashes(static_cast<size_t>(n));
    double offset = 0;
    if (n > 0) cairo_get_dash(from, dashes.data(), &offset);
    cairo_set_dash(to, dashes.data(), n, offset);
}

// One sum tests all four components: a NaN or an infinity in any of them leaves the sum not
// finite.
bool isPlain(const Color& c) { return std::isfinite(c.r + c.g + c.b + c.a); }

void setColor(cairo_t* cr, Color c, double alpha) {
    // std::clamp lets NaN through, so this test has to come before the clamping.
    if (!isPlain(c)) c = Color::clear();
    cairo_set_source_rgba(cr, std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0),
                          std::clamp(c.a * alpha, 0.0, 1.0));
}

// The picture upright (a pattern source shows pixels as they are stored).
ImagePtr upright(const Image& image) { return image.normalizedOrientation(); }

}  // namespace

// ------------------------------------------------------------------ lifetime

Context::Context(ImagePtr image) : image_(std::move(image)) {
    // Every method may then rely on image_ and its surface, even when the caller passed null.
    if (!image_) image_ = Image::create(1, 1);
    scale_ = image_->scale();
    cr_ = cairo_create(image_->surface());
    // One user unit becomes one point from here on: at scale 2 a rectangle 100 wide covers 200
    // pixels.
    cairo_scale(cr_, scale_, scale_);
    cairo_set_line_width(cr_, 1);
}

std::unique_ptr<Context> Context::create(Size pointSize, double scale, bool opaque, ImagePtr reuse) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(scale > 0) || !(pointSize.width > 0) || !(pointSize.height > 0)) return nullptr;
    // The small subtraction absorbs rounding noise: a product of 200.0000000001 gives 200 pixels,
    // not 201, while 200.3 still gives 201.
    double w = std::ceil(pointSize.width * scale - 1e-9), h = std::ceil(pointSize.height * scale - 1e-9);
    if (w > 1e6 || h > 1e6) return nullptr;
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    ImagePtr img;
    // The pixels are overwritten in place, so the picture is taken only when this parameter is its
    // sole owner. A caller that keeps its own pointer instead of moving it in makes the count 2
    // and gets a new picture.
    if (reuse && reuse.use_count() == 1 && reuse->pixelWidth() == iw && reuse->pixelHeight() == ih &&
        reuse->scale() == scale && !reuse->isAnimated()) {
        // Cairo must be flushed before its pixels are written directly and told afterwards that
        // they changed.
        cairo_surface_flush(reuse->surface());
        const uint32_t start = opaque ? Color::black().premultipliedPixel() : 0;
        for (int y = 0; y < ih; ++y) std::fill_n(reuse->row(y), iw, start);
        reuse->markDirty();
        reuse->setOrientation(Orientation::Up);
        img = std::move(reuse);
    } else {
        img = opaque ? Image::filled(iw, ih, Color::black(), scale) : Image::create(iw, ih, scale);
    }
    if (!img) return nullptr;
    auto ctx = std::make_unique<Context>(std::move(img));
    ctx->opaque_ = opaque;
    return ctx;
}

// Layers still open are composited into what lies below them while cr_ exists; destroying cr_
// first would lose their drawing.
Context::~Context() {
    while (!layers_.empty()) endTransparencyLayer();
    cairo_destroy(cr_);
    cairo_surface_flush(image_->surface());
}

// Queued composites are done first, so whoever receives the picture finds its pixels up to date.
const ImagePtr& Context::image() const {
    CompositeBatch::beforeReading(image_->surface());
    return image_;
}

// The caller can draw anything with the returned pointer, so the queue is run for the surface now
// being drawn into, which inside a transparency layer is the layer's own. This covers only the
// moment of the call: a pointer kept while further composites are queued does not run those.
cairo_t* Context::cairoContext() const {
    CompositeBatch::beforeDrawingInto(cairo_get_group_target(cr_));
    return cr_;
}

ImagePtr Context::makeImage() const {
    CompositeBatch::beforeReading(image_->surface());
    cairo_surface_flush(image_->surface());
    ImagePtr out = image_->copy();
    if (out && opaque_) {
        // Clearing and some blend modes can lower alpha even in an opaque context. Setting it to
        // 255 and leaving the premultiplied colour alone equals laying the pixel over black:
        // 0x80400000 becomes 0xff400000.
        for (int y = 0; y < out->pixelHeight(); ++y) {
            uint32_t* row = out->row(y);
            for (int x = 0; x < out->pixelWidth(); ++x) row[x] |= 0xff000000u;
        }
        out->markDirty();
    }
    return out;
}

// Points, not rounded: 201 pixels at scale 2 are 100.5.
Size Context::size() const { return {image_->pixelWidth() / scale_, image_->pixelHeight() / scale_}; }

// --------------------------------------------------------------------- state

void Context::save() {
    cairo_save(cr_);
    stack_.push_back(state_);
}

// A cairo_restore without its save would put cr_ into an error state that stops all further
// drawing, hence the check on our own stack before Cairo is called.
void Context::restore() {
    if (stack_.empty()) return;  // unbalanced restore: nothing to undo
    cairo_restore(cr_);
    state_ = std::move(stack_.back());
    stack_.pop_back();
}

namespace {
bool allFinite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}
// Tests for a determinant of exactly zero, as scale(0, 1) gives. NaN compares unequal and would
// pass as invertible, so callers check allFinite first.
bool flattens(const AffineTransform& t) { return t.a * t.d - t.b * t.c == 0; }

// Empties the clip, so nothing shows until the matching restore().
void collapse(cairo_t* cr) {
    // A Cairo clip can only shrink, so intersecting it with an empty rectangle lasts until the
    // state is restored. Any path under construction is dropped first, or it would become part of
    // the clip.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
}
}  // namespace

void Context::translate(double tx, double ty) {
    // A translation or a rotation can never flatten space, so these two need only the finite
    // check. scaleBy goes through concat because a factor of 0 does flatten it.
    if (std::isfinite(tx) && std::isfinite(ty)) cairo_translate(cr_, tx, ty);
}
void Context::scaleBy(double sx, double sy) { concat(AffineTransform::scale(sx, sy)); }
void Context::rotate(double radians) {
    if (std::isfinite(radians)) cairo_rotate(cr_, radians);
}

// Cairo refuses a singular matrix and stops drawing for good. A transform
// that flattens space to a line or a point covers nothing instead: drawing
// under it shows nothing until the matching restore(), and the transform in
// effect stays as it was. Values that are not finite are ignored.
void Context::concat(const AffineTransform& t) {
    if (!allFinite(t)) return;
    if (flattens(t)) return collapse(cr_);
    cairo_matrix_t m = toCairo(t);
    // The new transform acts on coordinates first and the one already in effect acts on its
    // result.
    cairo_transform(cr_, &m);
}

// Takes the base scale back out, the reverse of setTransform. At scale 2 after translate(10, 0)
// Cairo holds x' = 2x + 20, and the result is x' = x + 10.
AffineTransform Context::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    return fromCairo(m).concat(AffineTransform::scale(1 / scale_, 1 / scale_));
}

// Replaces the matrix but not the clip, so a clip emptied by an earlier flattening transform stays
// empty until restore().
void Context::setTransform(const AffineTransform& t) {
    if (!allFinite(t)) return;
    if (flattens(t)) return collapse(cr_);
    cairo_matrix_t m = toCairo(t.concat(AffineTransform::scale(scale_, scale_)));
    cairo_set_matrix(cr_, &m);
}

// NaN is handled apart because std::clamp would pass it on; it counts as fully opaque.
void Context::setAlpha(double alpha) { state_.alpha = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0); }

// The offset is stored unchecked; drawShadow gives up on one that is not finite. It is measured in
// base points and does not turn or grow with the current transform.
void Context::setShadow(Size offset, double blur, Color color) {
    state_.shadow = Shadow{offset, std::isfinite(blur) ? std::max(0.0, blur) : 0, color};
}

// Zero is accepted and makes strokePath draw nothing; negative or non-finite widths leave the old
// one in place.
void Context::setLineWidth(double w) {
    if (std::isfinite(w) && w >= 0) cairo_set_line_width(cr_, w);
}

void Context::setLineCap(LineCap cap) {
    cairo_set_line_cap(cr_, cap == LineCap::Round ? CAIRO_LINE_CAP_ROUND
                            : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
}

void Context::setLineJoin(LineJoin join) {
    cairo_set_line_join(cr_, join == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND
                             : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER);
}

// A miter's length is never less than the line width, so limits below 1 have no meaning and are
// ignored.
void Context::setMiterLimit(double limit) {
    if (std::isfinite(limit) && limit >= 1) cairo_set_miter_limit(cr_, limit);
}

void Context::setLineDash(double phase, const std::vector<double>& lengths) {
    // Cairo treats a negative length or an all-zero pattern as an error that ends drawing, so one
    // bad length or a total of 0 gives a solid line. Lengths {4, 2} total 6 and are used; {0, 0}
    // is not.
    bool usable = !lengths.empty();
    double total = 0;
    for (double v : lengths) {
        if (!(v >= 0) || !std::isfinite(v)) usable = false;
        else total += v;
    }
    if (!usable || total <= 0) return cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), std::isfinite(phase) ? phase : 0);
}

// ------------------------------------------------------------------ clipping

void Context::clip(const Path& path, FillRule rule) {
    // cairo_clip intersects with the clip in effect, using the fill rule current at that moment,
    // and then clears the path; the rule must therefore be set before it.
    path.appendTo(cr_);
    cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
}

void Context::clipToRect(const Rect& r) {
    Path p;
    p.addRect(r);
    clip(p);
}

// The bounds are in user coordinates, so under a rotation they are the box around the clip and may
// be larger than the clip itself.
Rect Context::clipBounds() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// ------------------------------------------------------------------- drawing

namespace {

// A source setter for a paint: a colour, or a picture tiled in base space.
std::function<bool(cairo_t*, double)> paintSource(const Paint& paint, double contextScale, InterpolationQuality q) {
    // The returned setter reports whether it has already worked alpha into the source: a colour
    // does so and returns true, a pattern leaves alpha to its caller and returns false. Everything
    // is captured by value, so the setter does not depend on the Paint afterwards.
    if (!paint.pattern) {
        Color c = paint.color;
        return [c](cairo_t* cr, double alpha) {
            setColor(cr, c, alpha);
            return true;
        };
    }
    ImagePtr tile = upright(*paint.pattern);
    // A pattern scale that is zero, negative or not finite falls back to 1, since it is divided by
    // below.
    double k = paint.patternScale > 0 && std::isfinite(paint.patternScale) ? paint.patternScale : 1;
    Point phase = paint.phase;
    return [tile, k, phase, contextScale, q](cairo_t* cr, double) {
        cairo_pattern_t* pat = cairo_pattern_create_for_surface(tile->surface());
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pat, cairoFilter(q));
        // user -> device -> base points -> tile pixels.
        cairo_matrix_t userToDevice;
        cairo_get_matrix(cr, &userToDevice);
        // Going through the device undoes the current transform, so the tiles stay fixed to the
        // base space whatever the matrix is. With context and tile scale 2, k 1 and phase 10,
        // device x 30 is base point 15, then 5 past the phase, then tile pixel 10.
        AffineTransform toTile = fromCairo(userToDevice)
                                     .concat(AffineTransform::scale(1 / contextScale, 1 / contextScale))
                                     .concat(AffineTransform::translation(-phase.x, -phase.y))
                                     .concat(AffineTransform::scale(tile->scale() / k, tile->scale() / k));
        cairo_matrix_t m = toCairo(toTile);
        cairo_pattern_set_matrix(pat, &m);
        cairo_set_source(cr, pat);
        // cairo_set_source took its own reference, so this one is given up.
        cairo_pattern_destroy(pat);
        return false;
    };
}

}  // namespace

void Context::fillPath(const Path& path, FillRule rule) {
    if (path.isEmpty()) return;
    DrawOp op;
    op.shape = DrawOp::Shape::Fill;
    // The op only points at the path, which is enough because perform() is finished with the op
    // when it returns.
    op.path = &path;
    op.rule = rule;
    op.source = paintSource(state_.fill, scale_, state_.interpolation);
    perform(op);
}

void Context::strokePath(const Path& path) {
    if (path.isEmpty() || cairo_get_line_width(cr_) <= 0) return;
    DrawOp op;
    op.shape = DrawOp::Shape::Stroke;
    op.path = &path;
    op.source = paintSource(state_.stroke, scale_, state_.interpolation);
    perform(op);
}

void Context::fillRect(const Rect& r) {
    Path p;
    p.addRect(r);
    // Only a plain colour can be described as a box of equal pixels. For it the op carries the
    // rectangle and colour beside the path, so the same fill is available in both forms.
    if (state_.fill.pattern) return fillPath(p);
    DrawOp op;
    op.shape = DrawOp::Shape::Fill;
    op.path = &p;
    op.source = paintSource(state_.fill, scale_, state_.interpolation);
    op.rect = r;
    op.pixels = DrawOp::PixelSource{};
    op.pixels->color = state_.fill.color;
    perform(op);
}

void Context::strokeRect(const Rect& r) {
    Path p;
    p.addRect(r);
    strokePath(p);
}

void Context::fillEllipse(const Rect& r) {
    Path p;
    p.addEllipse(r);
    fillPath(p);
}

void Context::strokeEllipse(const Rect& r) {
    Path p;
    p.addEllipse(r);
    strokePath(p);
}

void Context::strokeLine(Point from, Point to) {
    Path p;
    p.moveTo(from);
    p.lineTo(to);
    strokePath(p);
}

void Context::clearRect(const Rect& r) {
    // This drawing goes straight to Cairo instead of through perform(), so it must run the queue
    // itself. Shadow, alpha and blend mode have no effect here.
    CompositeBatch::beforeDrawingInto(cairo_get_group_target(cr_));
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.minX(), r.minY(), r.width(), r.height());
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Context::fillAll() {
    // A Paint op has no path of its own; the clip is its limit.
    DrawOp op;
    op.shape = DrawOp::Shape::Paint;
    op.source = paintSource(state_.fill, scale_, state_.interpolation);
    perform(op);
}

void Context::drawImagePart(const Image& image, const Rect& part, const Rect& rect) {
    // Empty rectangles must be refused here because the slice transform divides by the size of
    // rect.
    if (rect.isEmpty() || part.isEmpty() || !isFiniteRect(rect) || !isFiniteRect(part)) return;
    // The source may itself be the picture with composites still queued into it.
    CompositeBatch::beforeReading(image.surface());
    // The stored pixels under `part`: sampling stays inside them, so a
    // stretched slice never bleeds in its neighbours' colours.
    AffineTransform displayedToStored =
        Image::orientationTransform(image.orientation(), image.pixelWidth(), image.pixelHeight()).inverted();
    // The part is given in points of the upright picture, so it is scaled to pixels and then
    // turned to the way they are stored.
    Rect px = displayedToStored.apply(Rect{part.origin.x * image.scale(), part.origin.y * image.scale(),
                                           part.size.width * image.scale(), part.size.height * image.scale()});
    // The box grows outward to whole pixels, with a tolerance for rounding: a left edge of
    // 9.9999999 becomes 10, not 9, and a right edge of 20.0000001 becomes 20, not 21. A true
    // fraction such as 20.4 still takes in the next pixel.
    int sx0 = std::clamp(static_cast<int>(std::floor(px.minX() + 1e-6)), 0, image.pixelWidth());
    int sy0 = std::clamp(static_cast<int>(std::floor(px.minY() + 1e-6)), 0, image.pixelHeight());
    int sx1 = std::clamp(static_cast<int>(std::ceil(px.maxX() - 1e-6)), 0, image.pixelWidth());
    int sy1 = std::clamp(static_cast<int>(std::ceil(px.maxY() - 1e-6)), 0, image.pixelHeight());
    if (sx1 <= sx0 || sy1 <= sy0) return;
    // user point -> point in the oriented picture -> displayed pixel -> stored pixel -> slice pixel.
    AffineTransform toSlice =
        AffineTransform::translation(-rect.origin.x, -rect.origin.y)
            .concat(AffineTransform::scale(part.size.width / rect.size.width, part.size.height / rect.size.height))
            .concat(AffineTransform::translation(part.origin.x, part.origin.y))
            .concat(AffineTransform::scale(image.scale(), image.scale()))
            .concat(displayedToStored)
            .concat(AffineTransform::translation(-sx0, -sy0));
    Path shape;
    shape.addRect(rect);
    // The whole picture is sampled from its own surface: Cairo copies a
    // slice whenever the filter reaches past its edges, which for a large
    // picture costs far more than the drawing itself.
    const bool whole = sx0 == 0 && sy0 == 0 && sx1 == image.pixelWidth() && sy1 == image.pixelHeight();
    // Both branches yield a reference of our own, so the single destroy at the end balances
    // either. It must come after perform(), as the source setter holds the bare pointer.
    cairo_surface_t* slice = whole ? cairo_surface_reference(image.surface())
                                   : cairo_surface_create_for_rectangle(image.surface(), sx0, sy0, sx1 - sx0, sy1 - sy0);
    cairo_filter_t filter = cairoFilter(state_.interpolation);
    DrawOp op;
    op.shape = DrawOp::Shape::Fill;
    op.path = &shape;
    op.source = [slice, toSlice, filter](cairo_t* cr, double) {
        cairo_pattern_t* pat = cairo_pattern_create_for_surface(slice);
        // Beyond the slice the edge pixel is repeated; otherwise the filter would mix in
        // transparency and fade the borders.
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pat, filter);
        cairo_matrix_t m = toCairo(toSlice);
        cairo_pattern_set_matrix(pat, &m);
        cairo_set_source(cr, pat);
        cairo_pattern_destroy(pat);
        return false;
    };
    op.rect = rect;
    // The pointer goes to the slice's first pixel: with stride 400, row 2 and column 3 it is 812
    // bytes in. The last member shares ownership of the picture and is null when no shared_ptr
    // owns it.
    op.pixels = DrawOp::PixelSource{image.data() + static_cast<size_t>(sy0) * image.stride() + static_cast<size_t>(sx0) * 4,
                                    static_cast<size_t>(image.stride()), sx1 - sx0, sy1 - sy0, toSlice, {},
                                    image.weak_from_this().lock()};
    perform(op);
    cairo_surface_destroy(slice);
}

// Tells how many picture pixels fall on one device pixel, taking the direction that shrinks less.
// A picture 4000 by 4000 drawn 500 points square at scale 2 covers 1000 pixels a side and gives 4.
double Context::shrinkOf(const Image& image, const Rect& rect) const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // The length of the transformed unit vector is used, so a rotation does not change the result.
    const double across = std::fabs(rect.size.width) * std::hypot(m.xx, m.yx);
    const double down = std::fabs(rect.size.height) * std::hypot(m.xy, m.yy);
    // Also catches NaN; 0 counts as no shrinking.
    if (!(across > 0) || !(down > 0)) return 0;
    return std::min(image.orientedPixelWidth() / across, image.orientedPixelHeight() / down);
}

void Context::drawImage(const Image& image, const Rect& rect) {
    // The copy made for this exact size is tried first; when it declines, the next method chooses
    // between a reduced picture and the original.
    if (state_.reducedCopies && isFiniteRect(rect) && !rect.isEmpty() && drawDisplayedCopy(image, rect)) return;
    drawImageOrHalving(image, rect);
}

void Context::drawImageOrHalving(const Image& image, const Rect& rect) {
    if (state_.reducedCopies && isFiniteRect(rect) && !rect.isEmpty()) {
        if (ImagePtr reduced = ReducedPicture::forShrink(image, shrinkOf(image, rect))) {
            const Size r = reduced->size();
            // The reduced picture fills the same rectangle; only the number of pixels sampled
            // differs.
            drawImagePart(*reduced, {0, 0, r.width, r.height}, rect);
            return;
        }
    }
    Size s = image.size();
    drawImagePart(image, {0, 0, s.width, s.height}, rect);
}

// Returns true only when the picture has been drawn; false leaves all drawing to the caller.
bool Context::drawDisplayedCopy(const Image& image, const Rect& rect) {
    const int64_t pixels = int64_t(image.pixelWidth()) * image.pixelHeight();
    // Small or animated pictures and enlargements are left to the ordinary way.
    if (pixels < ReducedPicture::kMinimumPixels || image.isAnimated() || !(shrinkOf(image, rect) >= 1)) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // A copy can be laid pixel on pixel only when the matrix neither turns, skews nor mirrors.
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) return false;
    // The rectangle in device pixels, and the box of whole pixels it touches.
    const double x0 = m.xx * rect.minX() + m.x0, y0 = m.yy * rect.minY() + m.y0;
    const double w = m.xx * rect.width(), h = m.yy * rect.height();
    // With x0 10.25 and w 20 the box runs from 10 to 31, so bw is 21 and the picture starts 0.25
    // into the copy. Keeping that fraction in the placement makes the copy sample as a direct
    // drawing would.
    const double bx = std::floor(x0 + 1e-6), by = std::floor(y0 + 1e-6);
    const double bw = std::ceil(x0 + w - 1e-6) - bx, bh = std::ceil(y0 + h - 1e-6) - by;
    // The copy may not hold more pixels than the picture, and the position limits keep far-off
    // boxes out.
    if (!(bw >= 1) || !(bh >= 1) || std::fabs(bx) > 1e7 || std::fabs(by) > 1e7 || bw * bh > double(pixels)) return false;
    const ReducedPicture::Placement placement{x0 - bx, y0 - by, w, h, static_cast<int>(state_.interpolation),
                                                static_cast<int>(image.orientation())};
    // One picture pixel on each target pixel: drawn as it is, it is copied already.
    const bool asItIs = placement.matches({0, 0, double(image.orientedPixelWidth()), double(image.orientedPixelHeight()),
                                           placement.quality, placement.orientation});
    if (asItIs) return false;
    // A copy at a new size is worth making when most of it shows.
    const Rect clip = clipBounds();
    const double cx0 = std::max(bx, m.xx * clip.minX() + m.x0), cx1 = std::min(bx + bw, m.xx * clip.maxX() + m.x0);
    const double cy0 = std::max(by, m.yy * clip.minY() + m.y0), cy1 = std::min(by + bh, m.yy * clip.maxY() + m.y0);
    // At least half of the box must be visible: of a box of 100 by 100, 50 full rows are enough
    // and 40 are not.
    const bool worthMaking = cx1 > cx0 && cy1 > cy0 && (cx1 - cx0) * (cy1 - cy0) * 2 >= bw * bh;
    const InterpolationQuality quality = state_.interpolation;
    std::function<ImagePtr()> make;
    // When the copy is not worth making, make stays empty and displayed() is asked without a way
    // to produce one. The lambda refers to the picture by reference, so it may be called only
    // before this method returns.
    if (worthMaking)
        make = [&image, placement, quality, bw, bh]() -> ImagePtr {
            ImagePtr copy = Image::create(static_cast<int>(bw), static_cast<int>(bh));
            if (!copy) return nullptr;
            // The copy has scale 1, so its points are device pixels. It is drawn with a fresh
            // state, which leaves the caller's alpha, blend mode and shadow to be applied once,
            // when the copy itself is drawn.
            Context drawn(copy);
            drawn.setDrawsReducedCopies(true);
            drawn.setInterpolationQuality(quality);
            // Calling drawImage here would look for a displayed copy again while one is being
            // made.
            drawn.drawImageOrHalving(image, {placement.x, placement.y, placement.width, placement.height});
            return copy;
        };
    ImagePtr copy = ReducedPicture::displayed(image, placement, make);
    if (!copy) return false;
    // One copy pixel on each device pixel of the box.
    drawImagePart(*copy, {0, 0, bw, bh}, {(bx - m.x0) / m.xx, (by - m.y0) / m.yy, bw / m.xx, bh / m.yy});
    return true;
}

void Context::drawTemplateImage(const Image& image, const Rect& rect, Color tint) {
    if (rect.isEmpty() || !isFiniteRect(rect) || image.pixelWidth() == 0 || image.pixelHeight() == 0) return;
    Size s = image.size();
    // Leads from a user point through the upright picture's points and pixels to the stored pixel,
    // the direction Cairo wants for a pattern matrix.
    AffineTransform toStored =
        AffineTransform::translation(-rect.origin.x, -rect.origin.y)
            .concat(AffineTransform::scale(s.width / rect.size.width, s.height / rect.size.height))
            .concat(AffineTransform::scale(image.scale(), image.scale()))
            .concat(Image::orientationTransform(image.orientation(), image.pixelWidth(), image.pixelHeight()).inverted());
    cairo_surface_t* surface = image.surface();
    cairo_filter_t filter = cairoFilter(state_.interpolation);
    cairo_surface_flush(surface);
    DrawOp op;
    op.shape = DrawOp::Shape::Mask;
    // Each call creates a new pattern and leaves its destruction to whoever called. Only the
    // picture's alpha counts in a mask; the colour comes from the tint.
    op.mask = [surface, toStored, filter] {
        cairo_pattern_t* pat = cairo_pattern_create_for_surface(surface);
        cairo_pattern_set_filter(pat, filter);
        cairo_matrix_t m = toCairo(toStored);
        cairo_pattern_set_matrix(pat, &m);
        return pat;
    };
    op.source = [tint](cairo_t* cr, double alpha) {
        setColor(cr, tint, alpha);
        return true;
    };
    perform(op);
}

// Says whether drawing in several pieces would look different from drawing them as one.
bool Context::needsLayer() const {
    return state_.shadow || state_.blendMode != BlendMode::Normal || state_.alpha < 1;
}

void Context::drawStretchableImage(const Image& image, const Rect& rect, const foundation::EdgeInsets& caps) {
    if (rect.isEmpty()) return;
    Size s = image.size();
    // Caps limited to the picture, then shrunk in proportion when the target is smaller.
    double l = std::clamp(caps.left, 0.0, s.width), r = std::clamp(caps.right, 0.0, s.width - l);
    // The top cap is served before the bottom one: in a picture 50 high, caps of 40 and 30 become
    // 40 and 10.
    double t = std::clamp(caps.top, 0.0, s.height), b = std::clamp(caps.bottom, 0.0, s.height - t);
    double x0 = rect.minX(), y0 = rect.minY(), w = rect.width(), h = rect.height();
    // Caps of 30 and 30 in a target 40 wide get the factor 2/3, so each is drawn 20 wide and the
    // middle column has no width.
    double fx = l + r > w ? w / (l + r) : 1, fy = t + b > h ? h / (t + b) : 1;
    double dl = l * fx, dr = r * fx, dt = t * fy, db = b * fy;
    const double srcX[4] = {0, l, s.width - r, s.width}, srcY[4] = {0, t, s.height - b, s.height};
    const double dstX[4] = {x0, x0 + dl, x0 + w - dr, x0 + w}, dstY[4] = {y0, y0 + dt, y0 + h - db, y0 + h};
    bool layer = needsLayer();
    // Without a layer each of the pieces would cast its own shadow, partly over its neighbours,
    // and be blended on its own.
    if (layer) beginTransparencyLayer();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect part{srcX[i], srcY[j], srcX[i + 1] - srcX[i], srcY[j + 1] - srcY[j]};
            Rect dst{dstX[i], dstY[j], dstX[i + 1] - dstX[i], dstY[j + 1] - dstY[j]};
            // Columns or rows without size, such as a squeezed-out middle, are skipped.
            if (part.size.width > 0 && part.size.height > 0 && dst.size.width > 0 && dst.size.height > 0)
                drawImagePart(image, part, dst);
        }
    if (layer) endTransparencyLayer();
}

void Context::beginTransparencyLayer() {
    // Drawing goes to a new group surface from here on. The compositing state is set aside and
    // reset, so that it is applied once to the finished layer and not to each thing drawn inside.
    cairo_push_group(cr_);
    layers_.push_back(state_);
    state_.alpha = 1;
    state_.blendMode = BlendMode::Normal;
    state_.shadow.reset();
}

void Context::endTransparencyLayer() {
    // An end without a begin does nothing. Cairo pops a group only at the nesting level where it
    // was pushed, so saves made inside the layer must be restored before this.
    if (layers_.empty()) return;
    cairo_pattern_t* group = cairo_pop_group(cr_);
    // Keep what was set inside the layer (colours, line style) but bring
    // back the compositing state the layer was opened with.
    State inner = state_;
    // The outer state has to be back before perform(), which takes the shadow, blend mode and
    // alpha for the whole layer from it.
    state_ = layers_.back();
    layers_.pop_back();
    DrawOp op;
    op.shape = DrawOp::Shape::Paint;
    op.source = [group](cairo_t* cr, double) {
        cairo_set_source(cr, group);
        return false;
    };
    perform(op);
    // The source setter holds only the bare pointer, so the group is released after perform().
    cairo_pattern_destroy(group);
    state_.fill = inner.fill;
    state_.stroke = inner.stroke;
}

// ---------------------------------------------------------------- compositing

void Context::perform(const DrawOp& op) {
    // The shadow goes first so that the op lands on top of it. It is painted directly through
    // Cairo, so composites queued earlier must be done before it; a shadow colour without alpha is
    // skipped.
    if (state_.shadow && state_.shadow->color.a > 0) {
        CompositeBatch::beforeDrawingInto(cairo_get_group_target(cr_));
        drawShadow(op, *state_.shadow);
    }
    op.composite(cr_, state_.blendMode, state_.alpha);
}

// Renders the op unclipped into a layer, blurs its alpha, tints it with the
// shadow colour and composites it, offset, under where the op will draw.
void Context::drawShadow(const DrawOp& op, const Shadow& shadow) {
    // At scale 2 an offset of 3 moves the shadow 6 pixels, whatever the current transform.
    const double dx = shadow.offset.width * scale_, dy = shadow.offset.height * scale_;
    const double sigma = shadow.blur / 2 * scale_;
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(sigma)) return;
    // Room for the blur to spread: a blur of 8 at scale 2 gives sigma 8 and a pad of 25, while its
    // three box radii 7, 7 and 8 reach 22.
    const int pad = static_cast<int>(std::ceil(3 * sigma)) + 1;

    double cx0, cy0, cx1, cy1, ox0, oy0, ox1, oy1;
    DrawOp clipOnly;
    clipOnly.shape = DrawOp::Shape::Paint;
    clipOnly.deviceExtents(cr_, cx0, cy0, cx1, cy1);
    op.deviceExtents(cr_, ox0, oy0, ox1, oy1);
    // Where the layer must be drawn: under the clip moved back by the offset, within the op.
    double x0 = std::max(cx0 - dx - pad, ox0 - pad), y0 = std::max(cy0 - dy - pad, oy0 - pad);
    // With a clip from 0 to 100, dx 10 and pad 25, only content from -35 to 115 can reach the clip
    // once blurred and moved, so nothing beyond is rendered.
    double x1 = std::min(cx1 - dx + pad, ox1 + pad), y1 = std::min(cy1 - dy + pad, oy1 + pad);
    if (!(x1 > x0) || !(y1 > y0)) return;
    // Limited before the conversion, because turning a double that does not fit into an int is
    // undefined.
    int ix0 = static_cast<int>(std::floor(std::max(x0, -1e7))), iy0 = static_cast<int>(std::floor(std::max(y0, -1e7)));
    int w = static_cast<int>(std::ceil(std::min(x1, 1e7))) - ix0, h = static_cast<int>(std::ceil(std::min(y1, 1e7))) - iy0;
    // Beyond 2^28 pixels the shadow is left out; the product is taken in 64 bits so that it cannot
    // overflow.
    if (w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 28)) return;

    ImagePtr layerImage = Image::create(w, h);
    if (!layerImage) return;
    cairo_surface_t* layer = layerImage->surface();
    // Device pixel (ix0, iy0) falls on the layer's first pixel, which lets the matrix of cr_ be
    // used unchanged below.
    cairo_surface_set_device_offset(layer, -ix0, -iy0);
    cairo_t* lc = cairo_create(layer);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    cairo_set_matrix(lc, &m);
    copyStrokeStyle(cr_, lc);
    // The state's alpha enters here, so a faint op casts a faint shadow; the final paint does not
    // apply it again.
    op.draw(lc, state_.alpha);
    cairo_destroy(lc);
    // Pending drawing must reach the memory before the bytes are read directly.
    cairo_surface_flush(layer);

    // Alpha plane -> blur -> shadow colour scaled by it.
    uint8_t* data = cairo_image_surface_get_data(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    std::vector<uint8_t> plane(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        // The plane is packed without padding, so its stride is w.
        for (int x = 0; x < w; ++x) plane[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    Blur::gaussian(plane.data(), w, h, w, 1, sigma, BlurEdges::Transparent);
    const uint32_t color = shadow.color.premultipliedPixel();
    const uint32_t ca = color >> 24, cr = (color >> 16) & 0xff, cg = (color >> 8) & 0xff, cb = color & 0xff;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t a = plane[static_cast<size_t>(y) * w + x];
            // Alpha and colour are scaled by the same coverage, which keeps the pixel
            // premultiplied: shadow alpha 128 under coverage 128 gives 64.
            row[x] = (pixel::mul255(ca, a) << 24) | (pixel::mul255(cr, a) << 16) | (pixel::mul255(cg, a) << 8) |
                     pixel::mul255(cb, a);
        }
    }
    cairo_surface_mark_dirty(layer);

    cairo_save(cr_);
    // The layer is already in device pixels, so the user matrix must not act on it again. The clip
    // stays in force and cuts the shadow.
    cairo_identity_matrix(cr_);
    // The position is given in full to cairo_set_source_surface; a device offset left on the layer
    // would move it a second time.
    cairo_surface_set_device_offset(layer, 0, 0);
    // A mode that isCairoBounded does not accept is drawn as Normal for the shadow, while the op
    // itself keeps its own mode.
    BlendMode mode = isCairoBounded(state_.blendMode) ? state_.blendMode : BlendMode::Normal;
    // Painted with Cairo's clear operator the layer would clear the whole
    // clip; a clearing shadow clears by its own alpha (R = D (1 - Sa)).
    if (mode == BlendMode::Clear) mode = BlendMode::DestinationOut;
    // With Cairo's source operator the layer would replace the whole clip,
    // clearing everything outside the shadow; a copying shadow replaces by
    // its own coverage, which for the shadow's colour is drawing it over.
    if (mode == BlendMode::Copy) mode = BlendMode::Normal;
    cairo_set_operator(cr_, static_cast<cairo_operator_t>(cairoOperatorFor(mode)));
    cairo_set_source_surface(cr_, layer, ix0 + dx, iy0 + dy);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

}  // namespace graphics
