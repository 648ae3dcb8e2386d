/*
 * Paints a stroke with a coloured glow in four passes, each with the glow shifted another way.
 * Where it can, it blurs the glow once into a picture of its own and places that picture four
 * times; when no picture can be made, each pass asks the context for a shadow instead. The stroke
 * itself is drawn in each pass, after the glow.
 */
#include "kit/InkleDrawingBrushTool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/Blur.h"
#include "platform/graphics/PixelMath.h"

namespace velta {

namespace {

// The glow of one pass as a picture in device pixels: the stroke's alpha
// blurred and tinted. The four passes differ only in where it is put, so it
// is made once. `origin` receives its device position before any offset.
graphics::ImagePtr glowPicture(graphics::Context& context, const graphics::Path& path, double strokeWidth,
                               double alpha, double blur, graphics::Color color, double offset,
                               foundation::Point& origin) {
    const double scale = context.scale();
    const foundation::AffineTransform toDevice = context.transform().concat(foundation::AffineTransform::scale(scale, scale));
    const double sigma = blur / 2 * scale;
    // Three sigma hold nearly all of a Gaussian. The offset is added because the one picture is
    // shifted later, which can bring pixels from beyond the clip into view. With w = 1 at scale 2,
    // blur is 8, sigma 8 and pad 24 + 1 + 2 = 27 pixels.
    const double pad = std::ceil(3 * sigma) + 1 + std::fabs(offset) * scale;
    const foundation::Rect clip = toDevice.apply(context.clipBounds());
    const foundation::Rect extent = toDevice.apply(path.bounds());
    const double grow = strokeWidth / 2 * std::max(std::fabs(toDevice.a), std::fabs(toDevice.d)) + 2;
    // The picture covers only where the padded clip and the padded stroke overlap; whole pixels
    // keep it aligned with the device grid.
    const double x0 = std::floor(std::max(clip.minX() - pad, extent.minX() - grow - pad));
    const double y0 = std::floor(std::max(clip.minY() - pad, extent.minY() - grow - pad));
    const double x1 = std::ceil(std::min(clip.maxX() + pad, extent.maxX() + grow + pad));
    const double y1 = std::ceil(std::min(clip.maxY() + pad, extent.maxY() + grow + pad));
    // The negated comparisons also turn away NaN. An empty or huge area answers null, which sends
    // the caller to the shadow of the context.
    if (!(x1 > x0) || !(y1 > y0) || (x1 - x0) * (y1 - y0) > double(1 << 28)) return nullptr;
    const int w = int(x1 - x0), h = int(y1 - y0);
    graphics::ImagePtr layer = graphics::Image::create(w, h);
    if (!layer) return nullptr;
    {
        graphics::Context shape(layer);
        // Moves the device position (x0, y0) to the picture's first pixel; the caller adds it back
        // through `origin`.
        shape.setTransform(toDevice.concat(foundation::AffineTransform::translation(-x0, -y0)));
        shape.setLineCap(graphics::LineCap::Round);
        shape.setLineJoin(graphics::LineJoin::Round);
        shape.setLineWidth(strokeWidth);
        shape.setAlpha(alpha);
        shape.strokePath(path);
    }
    // One colour tints the whole glow, so blurring the alpha byte alone is enough.
    std::vector<uint8_t> plane(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plane[size_t(y) * w + x] = uint8_t(layer->row(y)[x] >> 24);
    graphics::Blur::gaussian(plane.data(), w, h, w, 1, sigma, graphics::BlurEdges::Transparent);
    const uint32_t c = color.premultipliedPixel();
    const uint32_t ca = c >> 24, cr = (c >> 16) & 0xff, cg = (c >> 8) & 0xff, cb = c & 0xff;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = layer->row(y);
        for (int x = 0; x < w; ++x) {
            const uint32_t a = plane[size_t(y) * w + x];
            // Scaling all four premultiplied channels by the same coverage keeps the pixel
            // premultiplied: a red of 200 at coverage 128 becomes about 100.
            row[x] = (graphics::pixel::mul255(ca, a) << 24) | (graphics::pixel::mul255(cr, a) << 16) | (graphics::pixel::mul255(cg, a) << 8) |
                     graphics::pixel::mul255(cb, a);
        }
    }
    layer->markDirty();
    origin = {x0, y0};
    return layer;
}

}  // namespace

void InkleDrawingBrushTool::drawInContext(graphics::Context& context) {
    const double w = lineWidth;
    const foundation::Size offsets[] = {{0, w}, {0, -w}, {w, 0}, {-w, 0}};
    const graphics::Path path = pathWithin(context, drawingReach());
    const foundation::AffineTransform t = context.transform();
    foundation::Point origin;
    graphics::ImagePtr glow;
    // The shared glow needs an upright drawing; otherwise each pass makes its own shadow.
    if (t.b == 0 && t.c == 0 && gloColor.a > 0 && !path.isEmpty())
        glow = glowPicture(context, path, kWidthFactor * w, lineAlpha, kWidthFactor * w, gloColor, w, origin);
    const double scale = context.scale();
    for (const foundation::Size& offset : offsets) {
        if (glow) {
            context.save();
            // `origin` already includes the drawing's transform, so it must not be applied again.
            // The context still multiplies by its scale, hence the divisions: a device x of 30 at
            // scale 2 is 15 points.
            context.setTransform(foundation::AffineTransform::identity());
            context.drawImage(*glow, {(origin.x / scale) + offset.width, (origin.y / scale) + offset.height,
                                      glow->pixelWidth() / scale, glow->pixelHeight() / scale});
            context.restore();
        }
        context.save();
        if (!glow) context.setShadow(offset, kWidthFactor * w, gloColor);
        context.setLineCap(graphics::LineCap::Round);
        context.setLineJoin(graphics::LineJoin::Round);
        context.setAlpha(lineAlpha);
        context.setLineWidth(kWidthFactor * w);
        context.setStrokePaint(lineColor);
        // Copy replaces what the stroke covers, so four passes at alpha 0.5 still leave 0.5 in its
        // body instead of building up.
        context.setBlendMode(graphics::BlendMode::Copy);
        context.strokePath(path);
        context.restore();
    }
}

}  // namespace velta
