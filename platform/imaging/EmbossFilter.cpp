/*
 * Adds a diagonal relief to a picture by weighing the neighbours of each pixel, reading the input
 * and writing a separate output, since neighbours must still hold their old values.
 */
#include "platform/imaging/EmbossFilter.h"

#include <algorithm>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void EmbossFilter::setIntensity(double value) { intensity_ = std::clamp(value, 0.0, 5.0); }

graphics::ImagePtr EmbossFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    if (!out) return nullptr;
    const float k = static_cast<float>(intensity_);
    const int w = inputs[0]->pixelWidth();
    neighbourhoodRows(*inputs[0], *out, 1, [&](const float* const* rows, float* o, int) {
        // The rows start one pixel left of the picture, so after this step index -4 is valid at x
        // = 0.
        const float *t = rows[0] + 4, *m = rows[1] + 4, *b = rows[2] + 4;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int i = 4 * x + c;
                // The neighbour weights add up to 0, so an area of even colour keeps its value at
                // any intensity.
                o[i] = m[i] + k * (-2.f * t[i - 4] - t[i] - m[i - 4] + m[i + 4] + b[i] + 2.f * b[i + 4]);
            }
    });
    return out;
}

}  // namespace imaging
