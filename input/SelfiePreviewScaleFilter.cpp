/*
 * Shrinks a picture whose longer side exceeds side_, with fittedSize choosing the pixel size and
 * render doing the resize.
 */
#include "input/SelfiePreviewScaleFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ImageOps.h"

namespace velta {

foundation::Size SelfiePreviewScaleFilter::fittedSize(int width, int height, int side) {
    const int longest = std::max(width, height);
    if (longest <= side || longest <= 0) return {double(width), double(height)};
    const double f = double(side) / longest;
    // With side 1000, 4000 x 3000 gives f = 0.25 and 1000 x 750; the floor of 1 keeps a very thin
    // picture from rounding to nothing.
    return {std::max(1.0, std::round(width * f)), std::max(1.0, std::round(height * f))};
}

graphics::ImagePtr SelfiePreviewScaleFilter::render(const std::vector<graphics::ImagePtr>& inputs,
                                                    const graphics::ImagePtr&) {
    const auto& in = *inputs[0];
    auto size = fittedSize(in.pixelWidth(), in.pixelHeight(), side_);
    if (size.width == in.pixelWidth() && size.height == in.pixelHeight()) return in.copy();
    // The target is in pixels, so it is divided by the picture's scale for resize.
    const double scale = in.scale() > 0 ? in.scale() : 1;
    auto out = graphics::ImageOps::resize(in, {size.width / scale, size.height / scale}, graphics::ResizeMode::Stretch,
                                          graphics::ResizeQuality::Bilinear);
    if (out) out->setScale(1);
    return out;
}

}  // namespace velta
