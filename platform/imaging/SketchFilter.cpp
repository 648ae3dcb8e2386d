/*
 * Draws edges as dark lines on a light ground: render walks the picture row by row through
 * neighbourhoodRows, and sobelMagnitude, which the toon kernel also uses, measures the luma
 * gradient at each pixel.
 */
#include "platform/imaging/SketchFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void SketchFilter::setEdgeStrength(double value) { edgeStrength_ = std::clamp(value, 0.0, 10.0); }

float SketchFilter::sobelMagnitude(const float* const* rows, int x) {
    // Entry 0 of a row is the pixel left of the picture, hence x + 1: at x = 0, dx = -1 reads
    // entry 0.
    auto l = [&](int row, int dx) {
        const float* p = rows[row] + 4 * (x + 1 + dx);
        return kLumaR * p[0] + kLumaG * p[1] + kLumaB * p[2];
    };
    float h = -l(0, -1) - 2.f * l(1, -1) - l(2, -1) + l(0, 1) + 2.f * l(1, 1) + l(2, 1);
    float v = -l(2, -1) - 2.f * l(2, 0) - l(2, 1) + l(0, -1) + 2.f * l(0, 0) + l(0, 1);
    return std::sqrt(h * h + v * v);
}

graphics::ImagePtr SketchFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    if (!out) return nullptr;
    const float k = static_cast<float>(edgeStrength_);
    const int w = inputs[0]->pixelWidth();
    neighbourhoodRows(*inputs[0], *out, 1, [&](const float* const* rows, float* o, int) {
        for (int x = 0; x < w; ++x) {
            // Not clamped here: a luma step of 1 from left to right has magnitude 4, so at
            // strength 1 v is -3.
            float v = 1.f - sobelMagnitude(rows, x) * k;
            o[4 * x] = o[4 * x + 1] = o[4 * x + 2] = v;
        }
    });
    return out;
}

}  // namespace imaging
