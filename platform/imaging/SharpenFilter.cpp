#include "platform/imaging/SharpenFilter.h"

#include <algorithm>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

void SharpenFilter::setSharpness(double value) { sharpness_ = std::clamp(value, -4.0, 4.0); }

graphics::ImagePtr SharpenFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    auto out = outputLike(*inputs[0], reuse);
    if (!out) return nullptr;
    const float s = static_cast<float>(sharpness_), centre = 1.f + 4.f * s;
    const int w = inputs[0]->pixelWidth();
    neighbourhoodRows(inputRows(inputs[0]), *out, 1, [&](const float* const* rows, float* o, int) {
        const float *t = rows[0] + 4, *m = rows[1] + 4, *b = rows[2] + 4;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int i = 4 * x + c;
                o[i] = m[i] * centre - s * (m[i - 4] + m[i + 4] + t[i] + b[i]);
            }
    });
    return out;
}

}  // namespace imaging
