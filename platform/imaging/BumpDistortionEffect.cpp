/*
 * Copies the picture, then resamples the pixels inside a circle so that they bulge or pinch.
 */
#include "platform/imaging/BumpDistortionEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"

namespace imaging {

graphics::ImagePtr BumpDistortionEffect::apply(const graphics::Image& input) const {
    auto out = blankLike(input);
    if (!out) return nullptr;
    cairo_surface_flush(input.surface());
    const double r = std::clamp(radius, 0.0, 1000.0), s = std::clamp(scale, -1.0, 1.0);
    const int w = input.pixelWidth();
    parallelRows(input.pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::memcpy(out->row(y), input.row(y), static_cast<size_t>(w) * 4);
            if (s == 0 || r == 0) continue;
            double dy = y + 0.5 - center.y;
            // A row this far from the centre cannot touch the circle, so its plain copy stands.
            if (std::fabs(dy) >= r) continue;
            uint32_t* o = out->row(y);
            for (int x = 0; x < w; ++x) {
                double dx = x + 0.5 - center.x, d = std::sqrt(dx * dx + dy * dy);
                if (d >= r) continue;
                // With radius 300 and scale 0.5, a pixel 150 from the centre has t = 0.5 and f =
                // 0.875, so it reads 131.25 from the centre. Towards the rim f approaches 1, so
                // the bulge joins the copied pixels without a step.
                double t = d / r, f = 1 - s * (1 - t) * (1 - t);
                o[x] = sampleBilinear(input, static_cast<float>(center.x + dx * f), static_cast<float>(center.y + dy * f));
            }
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
