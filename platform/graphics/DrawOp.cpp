/*
 * Draws a shape filled from a source onto a Cairo context, keeping every blend mode inside the
 * shape. A composite first tries the pixel kernels, which write straight into an image surface
 * when rectangle, clip and picture fall on whole pixels. If that declines, having drawn nothing,
 * Cairo does the work: directly for modes it bounds by the shape, through a clip for fills, and
 * otherwise through groups mixed by the shape's coverage. The batch is told of a target before
 * Cairo or the kernels change it, so gathered and immediate drawing share one order.
 */
#include "platform/graphics/DrawOp.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/BlendKernels.h"
#include "platform/graphics/CompositeBatch.h"

namespace graphics {

namespace {

cairo_operator_t toCairo(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case BlendMode::Hue: return CAIRO_OPERATOR_HSL_HUE;
        case BlendMode::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case BlendMode::Color: return CAIRO_OPERATOR_HSL_COLOR;
        case BlendMode::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
        case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
        case BlendMode::SourceIn: return CAIRO_OPERATOR_IN;
        case BlendMode::SourceOut: return CAIRO_OPERATOR_OUT;
        case BlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
        case BlendMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::XOR: return CAIRO_OPERATOR_XOR;
        case BlendMode::PlusDarker: return CAIRO_OPERATOR_OVER;
        case BlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
    }
    // A value outside the listed modes draws as Normal.
    return CAIRO_OPERATOR_OVER;
}

// Where an image surface's pixel (0, 0) lies in device space.
void surfaceOrigin(cairo_surface_t* s, int& x, int& y) {
    // Cairo adds the device offset to a device position to find the surface pixel, so the origin
    // is its negation: an offset of (-10, -20) puts pixel (0, 0) at device (10, 20). Groups may
    // cover just part of the target, so their offsets differ.
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(s, &dx, &dy);
    x = static_cast<int>(std::lround(-dx));
    y = static_cast<int>(std::lround(-dy));
}

// dst = plusDarker(src, dst) where the two image surfaces overlap.
void plusDarkerSurfaces(cairo_surface_t* src, cairo_surface_t* dst) {
    // Other surface types expose no bytes to work on; dst then keeps what it held.
    if (cairo_surface_get_type(src) != CAIRO_SURFACE_TYPE_IMAGE || cairo_surface_get_type(dst) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    // Pending Cairo drawing has to reach memory before the bytes are read directly.
    cairo_surface_flush(src);
    cairo_surface_flush(dst);
    int sx, sy, dx, dy;
    surfaceOrigin(src, sx, sy);
    surfaceOrigin(dst, dx, dy);
    // The overlap is found in device space, then turned back into each surface's own pixels. With
    // src at x 10, 50 wide, and dst at x 0, 40 wide, it spans 10 to 40: 30 pixels, from column 0
    // of src and column 10 of dst.
    int x0 = std::max(sx, dx), y0 = std::max(sy, dy);
    int x1 = std::min(sx + cairo_image_surface_get_width(src), dx + cairo_image_surface_get_width(dst));
    int y1 = std::min(sy + cairo_image_surface_get_height(src), dy + cairo_image_surface_get_height(dst));
    if (x1 <= x0 || y1 <= y0) return;
    size_t ss = static_cast<size_t>(cairo_image_surface_get_stride(src));
    size_t ds = static_cast<size_t>(cairo_image_surface_get_stride(dst));
    const uint8_t* sp = cairo_image_surface_get_data(src) + (y0 - sy) * ss + (x0 - sx) * 4;
    uint8_t* dp = cairo_image_surface_get_data(dst) + (y0 - dy) * ds + (x0 - dx) * 4;
    compositePlusDarker(sp, ss, dp, ds, x1 - x0, y1 - y0);
    // Tells Cairo that the pixels changed behind its back, so that it drops anything it cached of
    // them.
    cairo_surface_mark_dirty(dst);
}

}  // namespace

// Returned as int so that the header can do without cairo.h.
int cairoOperatorFor(BlendMode mode) { return toCairo(mode); }

// Cairo's IN, OUT, DEST_IN and DEST_ATOP also change the destination where the shape has no
// coverage, which would wipe the rest of the clip. PlusDarker is listed because it needs the
// masked route too.
bool isCairoBounded(BlendMode mode) {
    switch (mode) {
        case BlendMode::SourceIn:
        case BlendMode::SourceOut:
        case BlendMode::DestinationIn:
        case BlendMode::DestinationAtop:
        case BlendMode::PlusDarker:
            return false;
        default:
            return true;
    }
}

// Draws the shape with the source and operator already set on cr. Fill and Stroke need a non-null
// path; a stroke takes its line width, dashes and joins from cr.
void DrawOp::emitShape(cairo_t* cr) const {
    switch (shape) {
        case Shape::Fill:
            path->appendTo(cr);
            cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
            break;
        case Shape::Stroke:
            path->appendTo(cr);
            cairo_stroke(cr);
            break;
        case Shape::Mask: {
            cairo_pattern_t* m = mask();
            cairo_mask(cr, m);
            // mask hands over a reference of its own, which is released here.
            cairo_pattern_destroy(m);
            break;
        }
        case Shape::Paint:
            cairo_paint(cr);
            break;
    }
}

void DrawOp::draw(cairo_t* cr, double alpha) const {
    cairo_save(cr);
    // The source is set inside the save, so the caller's source returns with the restore. When
    // alpha is already in the source, applying it again would square it: 0.5 would draw as 0.25.
    bool folded = source(cr, alpha);
    if (folded || alpha >= 1) {
        emitShape(cr);
    } else if (shape == Shape::Paint) {
        cairo_paint_with_alpha(cr, alpha);
    } else if (shape == Shape::Fill) {
        path->appendTo(cr);
        cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        // Cairo's fill takes no alpha, but a paint does, so the path becomes a clip and the paint
        // covers it.
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        // Strokes and masks take no alpha either. The shape is gathered at full strength in a
        // group, with OVER because the group starts out transparent, and the group is then painted
        // once at alpha with the caller's operator.
        cairo_operator_t op = cairo_get_operator(cr);
        cairo_push_group(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        emitShape(cr);
        cairo_pop_group_to_source(cr);
        cairo_set_operator(cr, op);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void DrawOp::composite(cairo_t* cr, BlendMode mode, double alpha) const {
    // With nothing to add, a bounded mode leaves the destination as it is. The unbounded ones
    // cannot stop here: SourceIn at alpha 0 still empties the inside of the shape.
    if (alpha <= 0 && mode != BlendMode::Copy && mode != BlendMode::Clear && isCairoBounded(mode)) return;
    if (compositeAligned(cr, mode, alpha)) return;
    CompositeBatch::beforeDrawingInto(cairo_get_group_target(cr));
    if (mode == BlendMode::Clear && shape == Shape::Stroke) {
        // Cairo's clear operator leaves strokes along the pixel grid
        // uncleared; removing an opaque stroke's coverage is the same
        // result (R = D (1 - coverage)) on every path.
        DrawOp opaque = *this;
        // DEST_OUT looks at the source's alpha alone, so black serves. Returning true says that
        // alpha is folded in: at 0.25 a fully covered pixel keeps 0.75 of its value.
        opaque.source = [](cairo_t* c, double a) {
            cairo_set_source_rgba(c, 0, 0, 0, a);
            return true;
        };
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        opaque.draw(cr, alpha);
        cairo_restore(cr);
        return;
    }
    if (isCairoBounded(mode)) {
        cairo_save(cr);
        cairo_set_operator(cr, toCairo(mode));
        draw(cr, alpha);
        cairo_restore(cr);
        return;
    }
    if (shape == Shape::Fill && mode != BlendMode::PlusDarker) {
        // Clip to the shape and paint: the operator then only acts inside it.
        cairo_save(cr);
        path->appendTo(cr);
        cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
        cairo_set_operator(cr, toCairo(mode));
        bool folded = source(cr, alpha);
        cairo_paint_with_alpha(cr, folded ? 1 : alpha);
        cairo_restore(cr);
        return;
    }
    // What is left is PlusDarker with any shape, and the unbounded modes with a stroke, mask or
    // paint.
    compositeMasked(cr, mode, alpha);
}

// result = lerp(D, mode(S, D), coverage): S and mode(S, D) are computed over
// the whole clip in groups, then copied in through the shape's coverage.
void DrawOp::compositeMasked(cairo_t* cr, BlendMode mode, double alpha) const {
    cairo_save(cr);
    // Taken before the first push, since afterwards the group target is the new group and no
    // longer the destination.
    cairo_surface_t* target = cairo_get_group_target(cr);

    // The shape's coverage, drawn in opaque black into an alpha-only group so that neither the
    // source nor alpha affects it.
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    emitShape(cr);
    cairo_pattern_t* coverage = cairo_pop_group(cr);

    // The source over the whole clip, with alpha applied here once and not again at the final
    // copy.
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    bool folded = source(cr, alpha);
    cairo_paint_with_alpha(cr, folded ? 1 : alpha);
    cairo_pattern_t* src = cairo_pop_group(cr);

    // The third group begins as an exact copy of the destination. The identity matrix lines the
    // two up pixel for pixel, and SOURCE copies alpha as well as colour; the inner restore brings
    // back the matrix under which src is used.
    cairo_push_group(cr);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, target, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    if (mode == BlendMode::PlusDarker) {
        cairo_surface_t* srcSurface = nullptr;
        cairo_surface_t* blended = cairo_get_group_target(cr);
        // The surface is borrowed from the pattern, so it is not destroyed here. If there is none,
        // the group still holds the plain backdrop and the draw changes nothing.
        if (cairo_pattern_get_surface(src, &srcSurface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(blended);
            plusDarkerSurfaces(srcSurface, blended);
        }
    } else {
        cairo_set_source(cr, src);
        cairo_set_operator(cr, toCairo(mode));
        cairo_paint(cr);
    }
    cairo_pattern_t* result = cairo_pop_group(cr);

    cairo_set_source(cr, result);
    // SOURCE through a mask mixes by coverage: a destination of 0.2 and a result of 0.8 at
    // coverage 0.5 give 0.5. OVER would add a translucent result on top of the old pixels instead
    // of replacing them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_mask(cr, coverage);

    // Each popped group belongs to this method, so all three patterns are released.
    cairo_pattern_destroy(result);
    cairo_pattern_destroy(src);
    cairo_pattern_destroy(coverage);
    cairo_restore(cr);
}

namespace {

// v as a whole number when it is one (within rounding noise).
bool wholePixel(double v, int& out) {
    double r = std::round(v);
    // The negated comparison also refuses NaN, and infinities, whose difference is NaN. The limit
    // of 1e8 keeps the cast and the later sums of offsets within int.
    if (!(std::fabs(v - r) <= 1e-6) || std::fabs(r) > 1e8) return false;
    out = static_cast<int>(r);
    return true;
}

// Tighter than wholePixel because an error in a scale grows with the distance: 1e-9 over 10,000
// pixels drifts by 0.00001 pixel.
bool nearly(double v, double want) { return std::fabs(v - want) <= 1e-9; }

// The byte Cairo hands to pixman for a colour component (through 16 bits).
uint32_t cairoByte(double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5) >> 8; }

// Packs a premultiplied ARGB32 pixel with alpha folded in. One NaN or infinite component makes the
// sum non-finite and the colour clear. Red at half opacity and alpha 1 gives 0x80800000.
uint32_t solidPixel(Color c, double alpha) {
    if (!std::isfinite(c.r + c.g + c.b + c.a)) c = Color::clear();
    double a = std::clamp(c.a * alpha, 0.0, 1.0);
    auto channel = [&](double v) { return cairoByte(std::clamp(v, 0.0, 1.0) * a); };
    return (cairoByte(a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// Half-open: x1 and y1 lie just past the last pixel. Boxes that do not touch meet in an inverted
// box, such as 20 to 10, which empty() reports.
struct PixelBox {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox meet(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// The current clip in device pixels as whole-pixel boxes, limited to
// `limit`; false when it is not made of such boxes.
bool clipBoxes(cairo_t* cr, const PixelBox& limit, std::vector<PixelBox>& boxes) {
    cairo_save(cr);
    // Cairo lists the clip in user space, so the identity matrix makes the list come out in device
    // pixels.
    cairo_identity_matrix(cr);
    // Without a clip Cairo lists nothing; the surface's own box makes one.
    cairo_rectangle(cr, limit.x0, limit.y0, limit.x1 - limit.x0, limit.y1 - limit.y0);
    cairo_clip(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    // The status is an error when the clip cannot be written as rectangles, for example a rounded
    // one.
    bool ok = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        PixelBox b;
        ok = wholePixel(r.x, b.x0) && wholePixel(r.y, b.y0) && wholePixel(r.x + r.width, b.x1) &&
             wholePixel(r.y + r.height, b.y1);
        if (ok && !b.empty()) boxes.push_back(b.meet(limit));
    }
    cairo_rectangle_list_destroy(list);
    // True with no boxes means that everything is clipped away. After false, boxes may be partly
    // filled and must not be used.
    return ok;
}

}  // namespace

bool DrawOp::compositeAligned(cairo_t* cr, BlendMode mode, double alpha) const {
    // The last test refuses a NaN alpha as well as a negative one.
    if (shape != Shape::Fill || !rect || !pixels || !hasBlendKernel(mode) || !(alpha >= 0)) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Scaling and moving keep the rectangle upright; rotated, skewed or mirrored drawing is left
    // to Cairo.
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) return false;
    PixelBox box;
    if (!wholePixel(m.xx * rect->minX() + m.x0, box.x0) || !wholePixel(m.yy * rect->minY() + m.y0, box.y0) ||
        !wholePixel(m.xx * rect->maxX() + m.x0, box.x1) || !wholePixel(m.yy * rect->maxY() + m.y0, box.y1))
        return false;

    const PixelSource& src = *pixels;
    uint32_t alpha8 = cairoByte(alpha);
    int srcX = 0, srcY = 0;  // picture pixel of device pixel (0, 0)
    if (src.pixels) {
        // Copy and Clear mix by a partial alpha in Cairo: left to it.
        if (alpha8 < 255 && (mode == BlendMode::Copy || mode == BlendMode::Clear)) return false;
        // Goes from device to user space and on to picture pixels. A picture whose left edge is at
        // device x 30 gives srcX -30, so device pixel 30 reads picture column 0.
        foundation::AffineTransform toPixel =
            foundation::AffineTransform{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}.inverted().concat(src.userToPixel);
        if (!nearly(toPixel.a, 1) || !nearly(toPixel.d, 1) || !nearly(toPixel.b, 0) || !nearly(toPixel.c, 0) ||
            !wholePixel(toPixel.tx, srcX) || !wholePixel(toPixel.ty, srcY))
            return false;
    }

    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    double scaleX = 1, scaleY = 1, offX = 0, offY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offX, &offY);
    int ox, oy;  // surface pixel = device pixel + (ox, oy)
    if (scaleX != 1 || scaleY != 1 || !wholePixel(offX, ox) || !wholePixel(offY, oy)) return false;
    cairo_surface_flush(target);
    uint8_t* data = cairo_image_surface_get_data(target);
    const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(target));
    if (!data) return false;
    if (src.pixels && src.pixels < data + stride * height && data < src.pixels + src.stride * src.height)
        return false;  // drawing a picture onto itself

    std::vector<PixelBox> boxes;
    // The surface's own box in device pixels: with ox -40 and a width of 100 it runs from 40 to
    // 140.
    if (!clipBoxes(cr, {-ox, -oy, width - ox, height - oy}, boxes)) return false;
    // All parts are checked before one is drawn, because a false return after a partial draw would
    // make Cairo composite those pixels twice.
    std::vector<PixelBox> parts;
    for (const PixelBox& clip : boxes) {
        PixelBox b = clip.meet(box);
        if (b.empty()) continue;
        // Inside the picture only; Cairo pads past its edges.
        if (src.pixels && (b.x0 + srcX < 0 || b.y0 + srcY < 0 || b.x1 + srcX > src.width || b.y1 + srcY > src.height))
            return false;
        parts.push_back(b);
    }
    const uint32_t color = src.pixels || parts.empty() ? 0 : solidPixel(src.color, alpha);
    if (!src.pixels && mode == BlendMode::Normal && color >> 24 == 255) mode = BlendMode::Copy;  // a plain fill
    // Pixels without an owner are composited at once, as nothing here could keep them alive for a
    // later batch.
    CompositeBatch* batch = src.pixels && !src.owner ? nullptr : CompositeBatch::gathering(target);
    if (!batch) CompositeBatch::beforeDrawingInto(target);
    std::vector<uint32_t> colorRow;
    // One row of the colour, as wide as the whole box and so enough for each part. It is passed
    // with a stride of 0, so every line reads the same row again.
    if (!src.pixels && !parts.empty() && !batch) colorRow.assign(static_cast<size_t>(box.x1 - box.x0), color);
    for (const PixelBox& b : parts) {
        const uint8_t* s = src.pixels ? src.pixels + static_cast<size_t>(b.y0 + srcY) * src.stride +
                                            static_cast<size_t>(b.x0 + srcX) * 4
                                      : nullptr;
        if (batch) {
            // The batch takes surface pixels, not device pixels. A solid colour goes in with 255
            // because its alpha is already in the pixel.
            batch->add({mode, s, src.stride, src.owner, color, b.x0 + ox, b.y0 + oy, b.x1 - b.x0, b.y1 - b.y0,
                        src.pixels ? alpha8 : 255});
            continue;
        }
        uint8_t* d = data + static_cast<size_t>(b.y0 + oy) * stride + static_cast<size_t>(b.x0 + ox) * 4;
        if (src.pixels) {
            compositeRows(mode, s, src.stride, d, stride, b.x1 - b.x0, b.y1 - b.y0, alpha8);
        } else {
            compositeRows(mode, reinterpret_cast<const uint8_t*>(colorRow.data()), 0, d, stride, b.x1 - b.x0,
                          b.y1 - b.y0, 255);
        }
    }
    if (!batch) cairo_surface_mark_dirty(target);
    // Also true when no part was visible, which keeps the caller from trying again through Cairo.
    return true;
}

void DrawOp::deviceExtents(cairo_t* cr, double& x0, double& y0, double& x1, double& y1) const {
    cairo_save(cr);
    if (shape == Shape::Fill || shape == Shape::Stroke) {
        path->appendTo(cr);
        if (shape == Shape::Fill) cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
        else cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
        // Measuring leaves the path in place, and save and restore do not cover it, so it is
        // cleared by hand.
        cairo_new_path(cr);
    } else {
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    }
    // The extents are in user space, and a rotation can make any corner the outermost, so all four
    // are mapped. A quarter turn takes 0 to 10 by 0 to 2 into -2 to 0 by 0 to 10.
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    x0 = y0 = INFINITY;
    x1 = y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]); x1 = std::max(x1, xs[i]);
        y0 = std::min(y0, ys[i]); y1 = std::max(y1, ys[i]);
    }
    cairo_restore(cr);
}

}  // namespace graphics
