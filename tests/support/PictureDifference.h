#pragma once
// How far apart two pictures are, channel by channel (red, green and blue,
// 0..255; alpha is left out): the mean and the largest difference.
// Pictures of different sizes are as far apart as can be (255).
//
// `step` samples every step-th pixel of every step-th row; `top` and
// `bottom` keep the rows between those fractions of the height.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/Image.h"

namespace testsupport {

struct PictureDifference {
    double mean = 255;
    int max = 255;
};

inline PictureDifference comparePictures(const graphics::Image& a, const graphics::Image& b, int step = 1,
                                         double top = 0, double bottom = 1) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return {};
    PictureDifference d{0, 0};
    double sum = 0;
    long samples = 0;
    for (int y = int(top * a.pixelHeight()); y < int(bottom * a.pixelHeight()); y += step) {
        for (int x = 0; x < a.pixelWidth(); x += step, ++samples) {
            uint32_t p = a.row(y)[x], q = b.row(y)[x];
            for (int shift : {0, 8, 16}) {
                int diff = std::abs(int(p >> shift & 255) - int(q >> shift & 255));
                sum += diff;
                d.max = std::max(d.max, diff);
            }
        }
    }
    if (samples == 0) return {};
    d.mean = sum / (3.0 * samples);
    return d;
}

// The mean difference alone.
inline double meanDifference(const graphics::Image& a, const graphics::Image& b, int step = 1, double top = 0,
                             double bottom = 1) {
    return comparePictures(a, b, step, top, bottom).mean;
}

// The share of `a`'s pixels (every step-th of every step-th row) that have
// no pixel of `b` within `radius` pixels (either way, both axes) closer
// than `tolerance` in every channel: 0 when `b` shows `a` with nothing
// moved further than `radius`. Pictures of different sizes give 1.
inline double unmatchedShare(const graphics::Image& a, const graphics::Image& b, int radius, int tolerance,
                             int step = 1) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return 1;
    const int w = a.pixelWidth(), h = a.pixelHeight();
    long samples = 0, unmatched = 0;
    for (int y = 0; y < h; y += step) {
        for (int x = 0; x < w; x += step, ++samples) {
            const uint32_t p = a.row(y)[x];
            bool matched = false;
            for (int dy = -radius; dy <= radius && !matched; ++dy) {
                const int qy = y + dy;
                if (qy < 0 || qy >= h) continue;
                for (int dx = -radius; dx <= radius && !matched; ++dx) {
                    const int qx = x + dx;
                    if (qx < 0 || qx >= w) continue;
                    const uint32_t q = b.row(qy)[qx];
                    matched = true;
                    for (int shift : {0, 8, 16})
                        if (std::abs(int(p >> shift & 255) - int(q >> shift & 255)) > tolerance) matched = false;
                }
            }
            if (!matched) ++unmatched;
        }
    }
    return samples == 0 ? 1 : double(unmatched) / double(samples);
}

}  // namespace testsupport
