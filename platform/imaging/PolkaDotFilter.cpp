/*
 * Paints each pixel either in the colour found at the centre of its square cell or in black,
 * giving a grid of flat discs. The setters clamp both settings to 0..1, and render() derives one
 * cell side and disc radius from them, then fills bands of rows through parallelRows. A row needs
 * only the input and these constants, so the bands can run in any order.
 */
#include "platform/imaging/PolkaDotFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

PolkaDotFilter::PolkaDotFilter(double fractionalWidthOfPixel, double dotScaling) {
    setFractionalWidthOfAPixel(fractionalWidthOfPixel);
    setDotScaling(dotScaling);
}

void PolkaDotFilter::setFractionalWidthOfAPixel(double value) { width_ = std::clamp(value, 0.0, 1.0); }
void PolkaDotFilter::setDotScaling(double value) { scaling_ = std::clamp(value, 0.0, 1.0); }

graphics::ImagePtr PolkaDotFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = inputs[0];
    auto out = outputLike(*in, reuse);
    if (!out) return nullptr;
    const int w = in->pixelWidth(), h = in->pixelHeight();
    const double cell = std::max(1.0, width_ * w);
    const double r = 0.5 * cell * scaling_;
    parallelRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Snaps the row to its cell's centre: with cell 10, y 23 gives floor(2.35) = 2 and cy
            // 25. A cell cut off by the picture's edge can have its centre outside, hence the
            // clamp on the sampled row and column.
            double cy = (std::floor((y + 0.5) / cell) + 0.5) * cell;
            int sy = std::clamp(static_cast<int>(cy), 0, h - 1);
            const uint32_t* src = in->row(sy);
            uint32_t* o = out->row(y);
            for (int x = 0; x < w; ++x) {
                double cx = (std::floor((x + 0.5) / cell) + 0.5) * cell;
                uint32_t px = src[std::clamp(static_cast<int>(cx), 0, w - 1)];
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                o[x] = dx * dx + dy * dy <= r * r ? px : (px & 0xff000000u);
            }
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
