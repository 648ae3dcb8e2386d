/*
 * Draws a picture as flat colour steps with dark lines along edges, both taken from one blurred
 * copy so that fine noise yields fewer lines.
 */
#include "platform/imaging/ComicEffect.h"

#include <cmath>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/SketchFilter.h"

namespace imaging {

graphics::ImagePtr ComicEffect::apply(const graphics::Image& input) const {
    auto blurred = blankLike(input), out = blankLike(input);
    if (!blurred || !out) return nullptr;
    gaussianBlur(input, *blurred, 1.5);
    const int w = input.pixelWidth();
    neighbourhoodRows(*blurred, *out, 1, [&](const float* const* rows, float* o, int) {
        for (int x = 0; x < w; ++x) {
            float keep = 1.f - smoothstep(0.15f, 0.35f, SketchFilter::sobelMagnitude(rows, x));
            // o is read before it is written, so it must arrive holding the blurred pixel. A
            // channel of 0.4 gives floor(2.9) / 6 = 0.333.
            for (int c = 0; c < 3; ++c) o[4 * x + c] = std::floor(o[4 * x + c] * 6.f + 0.5f) / 6.f * keep;
        }
    });
    return out;
}

}  // namespace imaging
