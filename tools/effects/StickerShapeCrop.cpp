/*
 * Works out which part of a zoomed photo lies in the view and cuts it to a shape. cropRect turns
 * scroll offset and zoom into a rectangle in picture points; croppedImage takes such a rectangle
 * with the same zoom, since the mask path is still in view points and is divided by it there.
 */
#include "tools/effects/StickerShapeCrop.h"

#include <cfloat>
#include <cmath>

#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCrop.h"
#include "tools/effects/EffectCanvas.h"

namespace velta {

using foundation::Rect;
using foundation::Size;

// Only closeness from below counts: 99.99999999 is whole, while 100.00000001 is measured against
// 101 and is not. The DBL_MIN test is what accepts 0, where the relative tolerance is itself 0.
bool StickerShapeCrop::isWhole(double v) {
    const double gap = std::fabs(std::ceil(v) - v);
    return gap < 2.220446049250313e-7 * std::fabs(std::ceil(v) + v) || gap < DBL_MIN;
}

Rect StickerShapeCrop::cropRect(foundation::Point offset, Size viewSize, double zoomScale) {
    const double f = static_cast<double>(1.0f / static_cast<float>(zoomScale));
    double width = viewSize.width * f, height = viewSize.height * f;
    // One whole side decides for both: 100 x 66.4 becomes 100 x 67. At zoom 3 a 300 point side
    // gives about 100.000003 because f is a float; if neither side is whole, rounding down brings
    // it back to 100.
    if (isWhole(width) || isWhole(height)) {
        width = std::ceil(width);
        height = std::ceil(height);
    } else {
        width = std::floor(width);
        height = std::floor(height);
    }
    return {std::round(offset.x * f), std::round(offset.y * f), width, height};
}

graphics::ImagePtr StickerShapeCrop::croppedImage(const graphics::ImagePtr& original, const Rect& cropRect,
                                                  double zoomScale, const graphics::Path& maskPath) {
    // Rejecting a zero, negative or NaN zoom here protects the divisions by zoomScale further
    // down.
    if (!original || !(zoomScale > 0) || maskPath.isEmpty()) return nullptr;
    const double scale = original->scale();
    const Rect pixels{cropRect.minX() * scale, cropRect.minY() * scale, cropRect.width() * scale,
                      cropRect.height() * scale};
    auto cut = graphics::ImageCrop::crop(original, pixels, 0);
    if (!cut) return nullptr;
    const Rect maskBounds = maskPath.bounds();
    const Rect integral{std::floor(maskBounds.minX()), std::floor(maskBounds.minY()),
                        std::ceil(maskBounds.maxX()) - std::floor(maskBounds.minX()),
                        std::ceil(maskBounds.maxY()) - std::floor(maskBounds.minY())};
    // A mask from x = 10.4 to 110.2 spans 10 to 111, so 101 points; at zoom 2 that is 50.5,
    // rounded up to 51.
    const Size canvasSize{std::ceil(integral.width() / zoomScale), std::ceil(integral.height() / zoomScale)};
    const EffectCanvasSize budget = effectCanvasSize(canvasSize, scale);
    if (budget.pixelWidth <= 0 || budget.pixelHeight <= 0) return nullptr;
    auto canvas = graphics::Context::create(canvasSize, budget.scale);
    if (!canvas) return nullptr;
    const graphics::Path scaled = maskPath.transformed(foundation::AffineTransform::scale(1 / zoomScale, 1 / zoomScale));
    const Rect scaledBounds = scaled.bounds();
    // The clip has to be set before the photo is drawn, as it affects later drawing only.
    canvas->clip(scaled.transformed(
        foundation::AffineTransform::translation(-scaledBounds.minX(), -scaledBounds.minY())));
    const Size cutSize = cut->size();
    // A cut larger than the canvas gets a negative offset and is trimmed about evenly on both
    // sides.
    canvas->drawImage(*cut, {std::round((canvasSize.width - cutSize.width) / 2),
                             std::round((canvasSize.height - cutSize.height) / 2), cutSize.width, cutSize.height});
    graphics::ImagePtr out = canvas->image();
    canvas.reset();  // flushes the drawing into `out`
    return out;
}

}  // namespace velta
