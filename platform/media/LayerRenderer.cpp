/*
 * Paints one export frame: a black canvas, then the layer tree from the parent layer down, with
 * the movie's frame as the picture of the video layers. draw works out a layer's matrix and hands
 * over to drawBody, which paints background, picture, sublayers and border in that order and calls
 * draw again for each sublayer. Matrices travel down as arguments and are set outright, while
 * clips rely on cairo's save and restore. A layer that is see-through, masked or shadowed is first
 * painted into a group of its own.
 */
#include "platform/media/LayerRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace media {

using foundation::AffineTransform;
using foundation::Rect;

namespace {

void setMatrix(cairo_t* cr, const AffineTransform& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    // Beyond half the shorter side the corner arcs would overlap: a radius of 30 on a 100 x 40 box
    // becomes 20.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        return;
    }
    double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - radius, y0 + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, const graphics::Color& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

// Mirrors y within the rectangle (maps its top edge onto its bottom edge).
AffineTransform flipWithin(const Rect& r) { return {1, 0, 0, -1, 0, 2 * r.minY() + r.height()}; }

// Where a picture of `size` points lands in `bounds` (a y-down space).
Rect gravityRect(ContentsGravity g, const Rect& b, double w, double h) {
    switch (g) {
        case ContentsGravity::Resize: return b;
        case ContentsGravity::ResizeAspect:
        case ContentsGravity::ResizeAspectFill: {
            // A 200 x 100 picture in a 100 x 100 box has scales 0.5 and 1: ResizeAspect shows it
            // at 100 x 50, ResizeAspectFill at 200 x 100, spilling over the box on both sides.
            double sx = b.width() / w, sy = b.height() / h;
            double s = g == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
            return Rect(b.midX() - w * s / 2, b.midY() - h * s / 2, w * s, h * s);
        }
        default: break;
    }
    // Starts centred on both axes; the two switches then settle y and x separately, so TopLeft is
    // caught by both while Top keeps its centred x.
    double x = b.midX() - w / 2, y = b.midY() - h / 2;
    switch (g) {
        case ContentsGravity::Top: case ContentsGravity::TopLeft: case ContentsGravity::TopRight: y = b.minY(); break;
        case ContentsGravity::Bottom: case ContentsGravity::BottomLeft: case ContentsGravity::BottomRight: y = b.maxY() - h; break;
        default: break;
    }
    switch (g) {
        case ContentsGravity::Left: case ContentsGravity::TopLeft: case ContentsGravity::BottomLeft: x = b.minX(); break;
        case ContentsGravity::Right: case ContentsGravity::TopRight: case ContentsGravity::BottomRight: x = b.maxX() - w; break;
        default: break;
    }
    return Rect(x, y, w, h);
}

}  // namespace

void LayerRenderer::render(const AnimationTool& tool, const graphics::ImagePtr& videoFrame, double seconds,
                           graphics::Image& target) {
    cairo_t* cr = cairo_create(target.surface());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (tool.parentLayer) {
        LayerRenderer r(tool, videoFrame, seconds);
        // The outermost space: origin at the bottom-left, y up.
        r.draw(cr, *tool.parentLayer, AffineTransform{1, 0, 0, -1, 0, static_cast<double>(target.pixelHeight())});
    }
    cairo_destroy(cr);
    cairo_surface_flush(target.surface());
}

bool LayerRenderer::isVideoLayer(const Layer& layer) const {
    for (const auto& v : tool_.videoLayers)
        if (v.get() == &layer) return true;
    return false;
}

void LayerRenderer::draw(cairo_t* cr, const Layer& layer, const AffineTransform& parentToCanvas) {
    if (layer.hidden) return;
    double opacity = layer.opacityAt(t_);
    if (opacity <= 0) return;
    const Rect& b = layer.bounds;
    double ax = b.minX() + layer.anchorPoint.x * b.width(), ay = b.minY() + layer.anchorPoint.y * b.height();
    double s = layer.scaleAt(t_);
    // The steps apply from first to last: the anchor moves to the origin, the layer is scaled and
    // turned about it, and only then goes to its position. In another order the animated scale and
    // rotation would shift the anchor as well.
    AffineTransform local = AffineTransform::translation(-ax, -ay)
                                .concat(AffineTransform::scale(s, s))
                                .concat(AffineTransform::rotation(layer.rotationAt(t_)))
                                .concat(layer.transform)
                                .concat(AffineTransform::translation(layer.position.x, layer.position.y));
    AffineTransform toCanvas = local.concat(parentToCanvas);

    // The layer and its sublayers must fade as one picture. Blended one by one at half opacity, a
    // background would show through the sublayers above it.
    bool grouped = opacity < 1 || layer.mask || layer.shadowOpacity > 0;
    if (!grouped) {
        drawBody(cr, layer, toCanvas);
        return;
    }
    // Groups work in canvas space: every drawing call sets its own matrix.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_push_group(cr);
    drawBody(cr, layer, toCanvas);
    if (layer.mask) {
        cairo_identity_matrix(cr);
        cairo_push_group(cr);
        // The mask is placed as a sublayer would be, including the flip.
        AffineTransform sub = layer.geometryFlipped ? flipWithin(b).concat(toCanvas) : toCanvas;
        draw(cr, *layer.mask, sub);
        cairo_pattern_t* maskPattern = cairo_pop_group(cr);
        cairo_identity_matrix(cr);
        // DEST_IN multiplies the body's alpha by the mask's, and painting everywhere also removes
        // the parts the mask does not reach.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source(cr, maskPattern);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pattern_destroy(maskPattern);
    }
    cairo_pattern_t* body = cairo_pop_group(cr);
    cairo_identity_matrix(cr);
    if (layer.shadowOpacity > 0) {
        // The shadow: the layer's shape in the shadow colour, offset (the
        // offset's y points up, as the outermost space does).
        cairo_save(cr);
        // Canvas y runs down, hence the minus sign: the default offset of (0, -3) puts the shadow
        // 3 pixels below the layer.
        cairo_translate(cr, layer.shadowOffset.width, -layer.shadowOffset.height);
        setColor(cr, layer.shadowColor, layer.shadowOpacity * opacity);
        cairo_mask(cr, body);
        cairo_restore(cr);
    }
    cairo_set_source(cr, body);
    cairo_paint_with_alpha(cr, opacity);
    cairo_pattern_destroy(body);
    cairo_restore(cr);
}

void LayerRenderer::drawBody(cairo_t* cr, const Layer& layer, const AffineTransform& toCanvas) {
    const Rect& b = layer.bounds;
    cairo_save(cr);
    setMatrix(cr, toCanvas);
    // The clip holds for the picture, the sublayers and the border until the final restore;
    // setting another matrix later does not move it.
    if (layer.masksToBounds) {
        roundedRect(cr, b, layer.cornerRadius);
        cairo_clip(cr);
    }
    if (layer.backgroundColor.a > 0) {
        setMatrix(cr, toCanvas);
        roundedRect(cr, b, layer.cornerRadius);
        setColor(cr, layer.backgroundColor);
        cairo_fill(cr);
    }
    // The movie's frame replaces a video layer's own contents but still follows its contentsRect,
    // gravity and scale.
    graphics::ImagePtr picture = isVideoLayer(layer) ? frame_ : layer.contentsAt(t_);
    if (picture) drawContents(cr, layer, *picture, toCanvas);
    AffineTransform sub = layer.geometryFlipped ? flipWithin(b).concat(toCanvas) : toCanvas;
    for (const auto& child : layer.sublayers()) draw(cr, *child, sub);
    if (layer.borderWidth > 0) {
        setMatrix(cr, toCanvas);
        roundedRect(cr, b, layer.cornerRadius);
        setColor(cr, layer.borderColor);
        cairo_set_line_width(cr, layer.borderWidth * 2);  // half falls outside the clip
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void LayerRenderer::drawContents(cairo_t* cr, const Layer& layer, const graphics::Image& picture,
                                 const AffineTransform& toCanvas) {
    const Rect& b = layer.bounds;
    // Pictures stand upright: draw them in a y-down version of the space.
    double det = toCanvas.a * toCanvas.d - toCanvas.b * toCanvas.c;
    // A negative determinant means the matrix mirrors, as directly below the y-up outermost space,
    // and one more flip cancels that. Inside a flipped layer the two mirrors already cancel out,
    // so the picture is drawn as it is.
    AffineTransform space = det < 0 ? flipWithin(b).concat(toCanvas) : toCanvas;
    const Rect& cr01 = layer.contentsRect;
    double srcX = cr01.minX() * picture.pixelWidth(), srcY = cr01.minY() * picture.pixelHeight();
    double srcW = cr01.width() * picture.pixelWidth(), srcH = cr01.height() * picture.pixelHeight();
    if (srcW <= 0 || srcH <= 0) return;
    double scale = layer.contentsScale > 0 ? layer.contentsScale : 1;
    // Sizes are in points here: at a contentsScale of 2, 400 x 200 pixels count as 200 x 100.
    Rect dest = gravityRect(layer.contentsGravity, b, srcW / scale, srcH / scale);
    cairo_save(cr);
    setMatrix(cr, space);
    cairo_rectangle(cr, dest.minX(), dest.minY(), dest.width(), dest.height());
    // The paint below fills whatever the clip lets through, so without it the parts of the picture
    // outside contentsRect would show too.
    cairo_clip(cr);
    cairo_translate(cr, dest.minX(), dest.minY());
    // From here on one unit is one picture pixel, which is why the source offset is given in
    // pixels.
    cairo_scale(cr, dest.width() / srcW, dest.height() / srcH);
    cairo_set_source_surface(cr, picture.surface(), -srcX, -srcY);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace media
