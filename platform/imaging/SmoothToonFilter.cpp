/*
 * Blurs fine detail away before the toon kernel looks for edges, in two passes through an
 * intermediate picture that the filter keeps between renders.
 */
#include "platform/imaging/SmoothToonFilter.h"

#include <algorithm>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/ToonFilter.h"

namespace imaging {

// Goes through the setters so that the arguments are clamped like later changes.
SmoothToonFilter::SmoothToonFilter(double blurRadiusInPixels, double threshold, double quantizationLevels) {
    setBlurRadiusInPixels(blurRadiusInPixels);
    setThreshold(threshold);
    setQuantizationLevels(quantizationLevels);
}

void SmoothToonFilter::setBlurRadiusInPixels(double value) { blur_ = std::clamp(value, 0.0, 50.0); }
void SmoothToonFilter::setThreshold(double value) { threshold_ = std::clamp(value, 0.0, 1.0); }
void SmoothToonFilter::setQuantizationLevels(double value) { levels_ = std::clamp(value, 1.0, 256.0); }

graphics::ImagePtr SmoothToonFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    // The blur needs a picture of its own: toon reads the rows above and below a pixel, so it
    // cannot work in place.
    blurred_ = outputLike(*inputs[0], blurred_);
    if (!out || !blurred_) return nullptr;
    gaussianBlur(*inputs[0], *blurred_, blur_);
    ToonFilter::toon(*blurred_, *out, threshold_, levels_);
    return out;
}

}  // namespace imaging
