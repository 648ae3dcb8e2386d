/*
 * Builds new pictures either by copying pixels directly or by drawing into a context. Flips and
 * the quarter turn share remapped(), and resampled() brings a result to its final pixel size. The
 * mask operations form a chain: upright picture, alpha bytes, morphology passes, then a grey
 * picture made from the bytes. Everything is static and stateless. Code that touches pixel rows
 * directly has to flush before reading and mark dirty after writing.
 */
#include "kit/PictureOperations.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "kit/MaskMorphology.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageOps.h"

namespace velta {

using foundation::Rect;
using foundation::Size;
using graphics::Image;
using graphics::ImagePtr;

namespace {

// The stored pixel grid (no orientation applied) remapped pixel by pixel:
// out(x, y) = in(at(x, y)), for an output of width x height at scale 1.
template <class At>
ImagePtr remapped(const Image& image, int width, int height, At at) {
    // An empty source has no pixel for `at` to point to.
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return nullptr;
    ImagePtr out = Image::create(width, height, 1);
    if (!out) return nullptr;
    // Cairo may still hold pending drawing; flushing makes the pixels read below current.
    cairo_surface_flush(image.surface());
    for (int y = 0; y < height; ++y) {
        uint32_t* row = out->row(y);
        for (int x = 0; x < width; ++x) {
            // `at` takes output coordinates and returns input ones. There is no bounds check, so
            // it must stay inside the source grid.
            auto [sx, sy] = at(x, y);
            row[x] = image.row(sy)[sx];
        }
    }
    out->markDirty();
    return out;
}

// `picture` drawn into `pixels` at scale 1 (a smooth resize).
ImagePtr resampled(const ImagePtr& picture, int width, int height) {
    // A picture already of the right size comes back as the same object, not a copy, and null
    // passes through.
    if (!picture || (picture->pixelWidth() == width && picture->pixelHeight() == height)) return picture;
    auto ctx = graphics::Context::create(Size{static_cast<double>(width), static_cast<double>(height)}, 1, false);
    if (!ctx) return nullptr;
    ctx->setInterpolationQuality(graphics::InterpolationQuality::High);
    // Copy replaces the destination, transparency included, rather than blending with it.
    ctx->setBlendMode(graphics::BlendMode::Copy);
    ctx->drawImage(*picture, Rect{0, 0, static_cast<double>(width), static_cast<double>(height)});
    return ctx->image();
}

int atLeastOnePixel(double pixels) { return std::max(1, static_cast<int>(std::lround(pixels))); }

}  // namespace

ImagePtr PictureOperations::horizontallyFlippedImage(const Image& image) {
    const int w = image.pixelWidth();
    // The last column is w - 1: with w = 4, output column 0 reads input column 3.
    return remapped(image, w, image.pixelHeight(), [w](int x, int y) { return std::pair{w - 1 - x, y}; });
}

ImagePtr PictureOperations::verticallyFlippedImage(const Image& image) {
    const int h = image.pixelHeight();
    return remapped(image, image.pixelWidth(), h, [h](int x, int y) { return std::pair{x, h - 1 - y}; });
}

// The angle is left unnamed because it isn't used. Width and height swap: a 3 x 2 grid becomes 2 x
// 3, and output (0, 0) reads input (0, 1), so the bottom left corner moves to the top left.
ImagePtr PictureOperations::imageRotatedByDegrees(const Image& image, double) {
    const int w = image.pixelWidth(), h = image.pixelHeight();
    // Clockwise: the output's column x is the input's row h - 1 - x.
    ImagePtr turned = remapped(image, h, w, [h](int x, int y) { return std::pair{y, h - 1 - x}; });
    if (!turned) return nullptr;
    const double s = image.scale();
    // A 200 x 100 grid at scale 2 is turned to 100 x 200, then drawn into 50 x 100 pixels.
    return resampled(turned, atLeastOnePixel(h / s), atLeastOnePixel(w / s));
}

ImagePtr PictureOperations::imageByApplyingAlpha(const Image& image, double alpha) {
    // Not a number counts as fully opaque.
    if (std::isnan(alpha)) alpha = 1;
    ImagePtr faded = graphics::ImageOps::withAlpha(image, alpha);
    if (!faded) return nullptr;
    const double screenScale = foundation::Device::current().scale;
    // Written as a negated test so that a scale that is not a number also skips the resize.
    if (!(screenScale > 0) || screenScale == faded->scale()) return faded;
    const Size points = faded->size();
    ImagePtr out = resampled(faded, atLeastOnePixel(points.width * screenScale),
                             atLeastOnePixel(points.height * screenScale));
    // Restores the point size: 50 points at screen scale 3 become 150 pixels, and without this
    // they would count as 150 points.
    if (out) out->setScale(screenScale);
    return out;
}

ImagePtr PictureOperations::maskImageDilatedWithStructuringElement(const Image& image, int type, double size,
                                                                   int iterations) {
    return maskImageMorphedWithStructuringElement(image, type, size, iterations, true);
}

ImagePtr PictureOperations::maskImageErodedWithStructuringElement(const Image& image, int type, double size,
                                                                  int iterations) {
    return maskImageMorphedWithStructuringElement(image, type, size, iterations, false);
}

// Scale 2 and size 2.7 give 5.4, so a radius of 5. The product is taken in float, and rounding
// there can decide which side of a whole number it falls on.
int PictureOperations::structuringElementRadius(double scale, double size) {
    const float radius = std::floor(static_cast<float>(scale) * static_cast<float>(size));
    if (!(radius > 0)) return 0;  // negative, zero or not a number
    // Converting a float beyond int's range is undefined, so large values, infinity included, are
    // capped first.
    return radius >= 1e9f ? 1000000000 : static_cast<int>(radius);
}

// Shared by the dilate and erode calls, which differ only in the flag. Orientation is applied
// first, so the mask, w, h and the result all describe the upright picture.
ImagePtr PictureOperations::maskImageMorphedWithStructuringElement(const Image& image, int type, double size,
                                                                   int iterations, bool dilate) {
    ImagePtr upright = image.normalizedOrientation();
    if (!upright || upright->pixelWidth() <= 0 || upright->pixelHeight() <= 0) return nullptr;
    const int w = upright->pixelWidth(), h = upright->pixelHeight();
    // Beyond width + height every element already reaches across the whole picture.
    const int radius = std::min(structuringElementRadius(upright->scale(), size), w + h);
    std::vector<uint8_t> mask = copyAlphaMaskPixels(*upright);
    // `mask` is moved in and replaced by the result, so it remains usable below.
    if (iterations > 0) mask = MaskMorphology::morph(std::move(mask), w, h, type, radius, iterations, dilate);
    return imageWithGrayscaleData(mask, upright->size(), upright->scale());
}

std::vector<uint8_t> PictureOperations::copyAlphaMaskPixels(const Image& image) {
    const int w = std::max(image.pixelWidth(), 0), h = std::max(image.pixelHeight(), 0);
    // Widened before multiplying, so large pictures don't overflow int.
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h);
    if (mask.empty()) return mask;
    cairo_surface_flush(image.surface());
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = image.row(y);
        uint8_t* out = &mask[static_cast<size_t>(y) * w];
        // The top byte is the alpha: 0x80402010 gives 0x80, or 128.
        for (int x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(row[x] >> 24);
    }
    return mask;
}

std::vector<uint8_t> PictureOperations::newStructuringElementWithType(int type, int size) {
    return MaskMorphology::structuringElement(type, size);
}

ImagePtr PictureOperations::imageWithGrayscaleData(const std::vector<uint8_t>& bytes, Size size, double scale) {
    if (!(scale > 0) || !(size.width > 0) || !(size.height > 0)) return nullptr;
    const double pw = std::round(size.width * scale), ph = std::round(size.height * scale);
    // Compared as doubles before any cast to int, so huge or not-a-number sizes are refused here.
    // 10 x 10 points at scale 2 need 400 bytes; surplus bytes are ignored.
    if (!(pw * ph <= static_cast<double>(bytes.size()))) return nullptr;
    const int w = static_cast<int>(pw), h = static_cast<int>(ph);
    ImagePtr out = Image::create(w, h, scale);
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = out->row(y);
        const uint8_t* in = &bytes[static_cast<size_t>(y) * w];
        // Multiplying by 0x010101 repeats the level in all three colour bytes: 0x80 gives
        // 0x808080, and with full alpha 0xff808080.
        for (int x = 0; x < w; ++x) row[x] = 0xff000000u | (uint32_t{in[x]} * 0x010101u);
    }
    out->markDirty();
    return out;
}

ImagePtr PictureOperations::imageWithBezierPath(const graphics::Path& path, bool fill, bool stroke, double scale) {
    if (path.isEmpty()) return nullptr;
    const Rect bounds = path.bounds();
    auto ctx = graphics::Context::create(bounds.size, scale, false);
    if (!ctx) return nullptr;
    // Drawn at its own coordinates: a path off the origin is shifted out of
    // the picture by that origin.
    if (fill) ctx->fillPath(path);
    // Comes after the fill so that the line lies on top of it.
    if (stroke) ctx->strokePath(path);
    return ctx->image();
}

// Uses the device's scale, so the pixel size varies by device while the point size follows the
// path's bounds.
ImagePtr PictureOperations::imageWithBezierPathFill(const graphics::Path& path) {
    return imageWithBezierPath(path, true, false, foundation::Device::current().scale);
}

ImagePtr PictureOperations::imageWithBezierPathStroke(const graphics::Path& path) {
    return imageWithBezierPath(path, false, true, foundation::Device::current().scale);
}

}  // namespace velta
