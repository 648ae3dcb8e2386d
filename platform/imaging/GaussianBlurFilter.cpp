/*
 * Blurs the first input into the picture outputLike gives, taking the product of two clamped
 * settings as sigma; without an output picture, render returns null.
 */
#include "platform/imaging/GaussianBlurFilter.h"

#include <algorithm>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

GaussianBlurFilter::GaussianBlurFilter(double blurRadiusInPixels, double texelSpacingMultiplier) {
    // The setters clamp, so a radius of 300 is stored as 200.
    setBlurRadiusInPixels(blurRadiusInPixels);
    setTexelSpacingMultiplier(texelSpacingMultiplier);
}

void GaussianBlurFilter::setBlurRadiusInPixels(double value) { radius_ = std::clamp(value, 0.0, 200.0); }
void GaussianBlurFilter::setTexelSpacingMultiplier(double value) { spacing_ = std::clamp(value, 0.0, 10.0); }

graphics::ImagePtr GaussianBlurFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    if (!out) return nullptr;
    gaussianBlur(*inputs[0], *out, sigma());
    return out;
}

}  // namespace imaging
