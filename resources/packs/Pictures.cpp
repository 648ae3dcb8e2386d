/*
 * Makes, fills, scales and trims pictures for the pack code. The helpers that draw get their
 * surface from canvas, and failures to create, scale or crop are turned into exceptions, so
 * callers need not test for null.
 */
#include "resources/packs/Pictures.h"

#include <algorithm>
#include <stdexcept>

#include "platform/graphics/ImageOps.h"

using foundation::Rect;

namespace packs {

std::unique_ptr<graphics::Context> Pictures::canvas(int width, int height, bool opaque) {
    auto context = graphics::Context::create({double(width), double(height)}, 1, opaque);
    if (!context) throw std::runtime_error("cannot make a drawing surface");
    return context;
}

void Pictures::fillPixels(graphics::Context& context, const std::function<graphics::Color(int, int)>& colorAt) {
    // Writes straight into the picture's memory, replacing what was there. Pixels are stored
    // premultiplied, and markDirty follows once the direct writes are done.
    graphics::Image& picture = *context.image();
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.pixelWidth(); ++x) row[x] = colorAt(x, y).premultipliedPixel();
    }
    picture.markDirty();
}

graphics::ImagePtr Pictures::thumbnail(const graphics::Image& picture, int width, int height) {
    auto out = graphics::ImageOps::resize(picture, {double(width), double(height)}, graphics::ResizeMode::Fill,
                                          graphics::ResizeQuality::High);
    if (!out) throw std::runtime_error("cannot scale a picture");
    return out;
}

graphics::ImagePtr Pictures::tiled(const graphics::ImagePtr& tile, int width, int height, double tileSide) {
    auto context = canvas(width, height, true);
    // The paint takes a scale, not a size: a 512-pixel tile with tileSide 64 gives 0.125.
    context->setFillPaint(graphics::Paint::tiled(tile, tileSide / tile->pixelWidth()));
    context->fillAll();
    return context->makeImage();
}

Rect Pictures::opaqueBounds(const graphics::Image& picture, int threshold) {
    // The bounds start inverted, so the first matching pixel sets all four; x1 still at -1 means
    // none matched.
    int x0 = picture.pixelWidth(), y0 = picture.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        const uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            // Alpha is the top byte. With a threshold of 8, alpha 8 is skipped and 9 counts.
            if (static_cast<int>(row[x] >> 24) <= threshold) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    return Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

graphics::ImagePtr Pictures::trimmedToSquare(const graphics::Image& picture, int side, double margin) {
    Rect bounds = opaqueBounds(picture);
    if (bounds.isEmpty()) throw std::runtime_error("nothing was drawn");
    auto part = graphics::ImageOps::crop(picture, bounds);
    if (!part) throw std::runtime_error("cannot crop a picture");
    // The margin must stay below half the side. For side 200, margin 10 and bounds 90 x 45, room
    // is 180, k is 2, and the 180 x 90 result lands at (10, 55).
    double room = side - 2 * margin;
    double k = room / std::max(bounds.width(), bounds.height());
    double w = bounds.width() * k, h = bounds.height() * k;
    auto context = canvas(side, side, false);
    context->setInterpolationQuality(graphics::InterpolationQuality::High);
    context->drawImage(*part, Rect((side - w) / 2, (side - h) / 2, w, h));
    return context->makeImage();
}

}  // namespace packs
