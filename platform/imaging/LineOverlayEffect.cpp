/*
 * Draws edges as black of varying alpha in two row passes. The first has radius 0 and mixes each
 * blurred row with the original row; the second has radius 1 and takes the Sobel magnitude of that
 * result. They need separate pictures because the second reads the rows above and below.
 */
#include "platform/imaging/LineOverlayEffect.h"

#include <algorithm>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Pixels.h"
#include "platform/imaging/SketchFilter.h"

namespace imaging {

graphics::ImagePtr LineOverlayEffect::apply(const graphics::Image& input) const {
    auto blurred = blankLike(input), reduced = blankLike(input), out = blankLike(input);
    if (!blurred || !reduced || !out) return nullptr;
    gaussianBlur(input, *blurred, 10 * std::clamp(noiseLevel, 0.0, 1.0));
    const float k = static_cast<float>(std::clamp(sharpness, 0.0, 2.0));
    const int w = input.pixelWidth();
    // P = B + k (picture - B), per straight channel.
    neighbourhoodRows(*blurred, *reduced, 0, [&](const float* const*, float* o, int y) {
        std::vector<float> orig(static_cast<size_t>(w) * 4);
        unpackRow(input.row(y), orig.data(), w);
        for (int i = 0; i < 4 * w; ++i)
            if (i % 4 != 3) o[i] = o[i] + k * (orig[static_cast<size_t>(i)] - o[i]);
    });
    const float e = static_cast<float>(std::clamp(edgeIntensity, 0.0, 200.0));
    const float t = static_cast<float>(std::clamp(threshold, 0.0, 1.0));
    const float c = static_cast<float>(std::clamp(contrast, 0.25, 200.0));
    neighbourhoodRows(*reduced, *out, 1, [&](const float* const* rows, float* o, int) {
        for (int x = 0; x < w; ++x) {
            float m = SketchFilter::sobelMagnitude(rows, x) * e;
            o[4 * x] = o[4 * x + 1] = o[4 * x + 2] = 0.f;
            // With t = 0.1 and c = 50, m = 0.11 gives alpha 0.5, and from m = 0.12 the line is
            // fully opaque.
            o[4 * x + 3] = clamp01((m - t) * c);
        }
    });
    return out;
}

}  // namespace imaging
