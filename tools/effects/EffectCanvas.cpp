/*
 * Sizes a canvas within a pixel budget and prepares input pictures without changing the caller's.
 */
#include "tools/effects/EffectCanvas.h"

#include <algorithm>
#include <cmath>

namespace velta {

EffectCanvasSize effectCanvasSize(foundation::Size points, double screenScale, int64_t budget) {
    // Written as negated comparisons so that NaN is refused too.
    if (!(points.width > 0) || !(points.height > 0) || !(screenScale > 0) || budget <= 0) return {};
    double scale = screenScale;
    const double area = points.width * points.height;
    // 4000 x 3000 points at scale 3 with 24 million pixels: the scale becomes sqrt(2), giving 5656
    // x 4242.
    if (area * scale * scale > double(budget)) scale = std::sqrt(double(budget) / area);
    int width = std::max(1, int(std::floor(points.width * scale)));
    int height = std::max(1, int(std::floor(points.height * scale)));
    return {width, height, scale};
}

graphics::ImagePtr uprightEffectInput(const graphics::ImagePtr& picture) {
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) return nullptr;
    graphics::ImagePtr upright = picture->normalizedOrientation();
    if (!upright) return nullptr;
    if (upright->scale() == 1.0) return upright;
    // normalizedOrientation may return the same object; the copy keeps setScale off the caller's
    // picture.
    if (upright == picture) upright = picture->copy();
    if (!upright) return nullptr;
    upright->setScale(1.0);
    return upright;
}

}  // namespace velta
