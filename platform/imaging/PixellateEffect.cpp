/*
 * Fills each output pixel with the input colour at its cell's centre: apply tests the middle of
 * the pixel with cellCentre and samples the input there, in row ranges that write only their own
 * rows.
 */
#include "platform/imaging/PixellateEffect.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "platform/imaging/Kernels.h"
#include "platform/imaging/Parallel.h"

namespace imaging {

foundation::Point PixellateEffect::cellCentre(double x, double y) const {
    const double s = std::clamp(scale, 1.0, 200.0);
    double u = x - center.x, v = y - center.y;
    // floor, unlike truncation, keeps the cells left of and above center full size: with scale 8
    // and center 150, x = 0.5 gives u / s = -18.69, floor -19, centre 150 - 18.5 * 8 = 2.
    if (shape == Shape::Square)
        return {center.x + (std::floor(u / s) + 0.5) * s, center.y + (std::floor(v / s) + 0.5) * s};
    const double h = s * std::sqrt(3.0);
    // Nearest point of the two lattices.
    double ax = std::round(u / s) * s, ay = std::round(v / h) * h;
    double bx = (std::floor(u / s) + 0.5) * s, by = (std::floor(v / h) + 0.5) * h;
    double da = (u - ax) * (u - ax) + (v - ay) * (v - ay), db = (u - bx) * (u - bx) + (v - by) * (v - by);
    // Squared distances suffice to pick the nearer centre; a tie goes to the first lattice.
    return da <= db ? foundation::Point{center.x + ax, center.y + ay} : foundation::Point{center.x + bx, center.y + by};
}

graphics::ImagePtr PixellateEffect::apply(const graphics::Image& input) const {
    auto out = blankLike(input);
    if (!out) return nullptr;
    cairo_surface_flush(input.surface());
    const int w = input.pixelWidth();
    parallelRows(input.pixelHeight(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* o = out->row(y);
            for (int x = 0; x < w; ++x) {
                auto c = cellCentre(x + 0.5, y + 0.5);
                o[x] = sampleNearest(input, c.x, c.y);
            }
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
