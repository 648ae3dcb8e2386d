/*
 * Breaks a picture into irregular single-colour cells. For each pixel the code finds its grid
 * square, compares the jittered seeds of that square and its eight neighbours, and samples the
 * input at the closest. Seeds are recomputed from a hash rather than stored, so bands running in
 * parallel agree on them without shared state.
 */
#include "platform/imaging/CrystallizeEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <cairo.h>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"

namespace imaging {
namespace {

double jitter(int64_t i, int64_t j, uint32_t salt) {
    // Negative indices wrap to large unsigned values, which is well defined, so squares left of or
    // above center hash like the others.
    uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full ^ salt;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    // The remainder is 0..10006, so the result stays below 1 and the seed inside its own square.
    return static_cast<double>(h % 10007) / 10007.0;
}

}  // namespace

graphics::ImagePtr CrystallizeEffect::apply(const graphics::Image& input) const {
    auto out = blankLike(input);
    if (!out) return nullptr;
    cairo_surface_flush(input.surface());
    const double r = std::clamp(radius, 1.0, 100.0);
    const int w = input.pixelWidth();
    parallelRows(input.pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* o = out->row(y);
            double py = y + 0.5;
            for (int x = 0; x < w; ++x) {
                double px = x + 0.5;
                // floor, not a plain cast: 10 pixels left of center with r 20 gives -0.5 and
                // square -1, where a cast would give 0 and make that square double width.
                int64_t ci = static_cast<int64_t>(std::floor((px - center.x) / r));
                int64_t cj = static_cast<int64_t>(std::floor((py - center.y) / r));
                double best = std::numeric_limits<double>::max(), sx = px, sy = py;
                for (int64_t j = cj - 1; j <= cj + 1; ++j)
                    for (int64_t i = ci - 1; i <= ci + 1; ++i) {
                        double qx = center.x + (i + jitter(i, j, 1)) * r, qy = center.y + (j + jitter(i, j, 2)) * r;
                        double d = (qx - px) * (qx - px) + (qy - py) * (qy - py);
                        if (d < best) {
                            best = d;
                            sx = qx;
                            sy = qy;
                        }
                    }
                o[x] = sampleNearest(input, sx, sy);
            }
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
