/*
 * Flattens colours into steps and blacks out edges; the kernel is a static function, so
 * SmoothToonFilter can run it on its blurred picture with its own settings.
 */
#include "platform/imaging/ToonFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/SketchFilter.h"

namespace imaging {

ToonFilter::ToonFilter(double threshold, double quantizationLevels) {
    setThreshold(threshold);
    setQuantizationLevels(quantizationLevels);
}

void ToonFilter::setThreshold(double value) { threshold_ = std::clamp(value, 0.0, 1.0); }
// The lower limit of 1 also keeps toon from dividing by zero.
void ToonFilter::setQuantizationLevels(double value) { levels_ = std::clamp(value, 1.0, 256.0); }

void ToonFilter::toon(const graphics::Image& input, graphics::Image& output, double threshold, double levels) {
    const float t = static_cast<float>(threshold), q = static_cast<float>(levels);
    const int w = input.pixelWidth();
    neighbourhoodRows(input, output, 1, [&](const float* const* rows, float* o, int) {
        for (int x = 0; x < w; ++x) {
            // The comparison includes equality, so a threshold of 0 turns even flat areas black.
            bool edge = SketchFilter::sobelMagnitude(rows, x) >= t;
            // Reads o before writing it, so the row has to arrive holding the input's pixels. With
            // 10 levels 0.57 becomes floor(6.2) / 10 = 0.6.
            for (int c = 0; c < 3; ++c) o[4 * x + c] = edge ? 0.f : std::floor(o[4 * x + c] * q + 0.5f) / q;
        }
    });
}

graphics::ImagePtr ToonFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    if (!out) return nullptr;
    toon(*inputs[0], *out, threshold_, levels_);
    return out;
}

}  // namespace imaging
