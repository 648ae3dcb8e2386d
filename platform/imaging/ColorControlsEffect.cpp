/*
 * Changes saturation, brightness and contrast in one pass over the picture. The settings are
 * clamped once, then each band of rows unpacks, changes and packs its pixels through a float
 * buffer of its own.
 */
#include "platform/imaging/ColorControlsEffect.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <cairo.h>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

graphics::ImagePtr ColorControlsEffect::apply(const graphics::Image& input) const {
    auto out = blankLike(input);
    if (!out) return nullptr;
    cairo_surface_flush(input.surface());
    const float s = static_cast<float>(std::clamp(saturation, 0.0, 2.0));
    const float b = static_cast<float>(std::clamp(brightness, -1.0, 1.0));
    const float c = static_cast<float>(std::clamp(contrast, 0.0, 4.0));
    // At these values rows are copied byte for byte, so the trip through floats cannot alter them.
    const bool neutral = s == 1 && b == 0 && c == 1;
    const int w = input.pixelWidth();
    parallelRows(input.pixelHeight(), [&](int y0, int y1) {
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            if (neutral) {
                std::memcpy(out->row(y), input.row(y), static_cast<size_t>(w) * 4);
                continue;
            }
            unpackRow(input.row(y), row.data(), w);
            for (int x = 0; x < w; ++x) {
                float* q = &row[4 * static_cast<size_t>(x)];
                float l = kLumaR * q[0] + kLumaG * q[1] + kLumaB * q[2];
                // l is computed before the channels are overwritten. With l 0.4, channel 0.6,
                // saturation 2, brightness 0 and contrast 1.5, mix gives 0.8 and the result is
                // 0.95.
                for (int k = 0; k < 3; ++k) q[k] = (mix(l, q[k], s) + b - 0.5f) * c + 0.5f;
            }
            packRow(row.data(), out->row(y), w);
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
