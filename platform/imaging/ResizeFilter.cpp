#include "platform/imaging/ResizeFilter.h"

#include <cairo.h>

#include <vector>

#include "platform/graphics/ImageOps.h"
#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

namespace {

// The whole number of source pixels behind each output pixel along one
// axis, or 0 when the sizes do not divide.
int wholeFactor(int from, int to) { return to > 0 && from >= to && from % to == 0 ? from / to : 0; }

// Each output pixel is the mean of its kx x ky block, rounded; averaging
// premultiplied channels weighs colour by coverage as it should.
void averageBlocks(const graphics::Image& in, graphics::Image& out, int kx, int ky) {
    const int w = out.pixelWidth();
    const uint32_t area = static_cast<uint32_t>(kx * ky), half = area / 2;
    parallelRows(out.pixelHeight(), [&](int y0, int y1) {
        std::vector<uint32_t> sums(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            std::fill(sums.begin(), sums.end(), 0u);
            for (int dy = 0; dy < ky; ++dy) {
                const uint32_t* src = in.row(y * ky + dy);
                for (int x = 0; x < w; ++x) {
                    uint32_t* s = &sums[static_cast<size_t>(x) * 4];
                    for (int dx = 0; dx < kx; ++dx) {
                        const uint32_t p = src[x * kx + dx];
                        s[0] += p & 0xff;
                        s[1] += p >> 8 & 0xff;
                        s[2] += p >> 16 & 0xff;
                        s[3] += p >> 24;
                    }
                }
            }
            uint32_t* dst = out.row(y);
            for (int x = 0; x < w; ++x) {
                const uint32_t* s = &sums[static_cast<size_t>(x) * 4];
                dst[x] = (s[0] + half) / area | (s[1] + half) / area << 8 | (s[2] + half) / area << 16 |
                         (s[3] + half) / area << 24;
            }
        }
    }, 4);
}

}  // namespace

graphics::ImagePtr ResizeFilter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) {
    const auto& in = *inputs[0];
    if (in.pixelWidth() == width_ && in.pixelHeight() == height_) return in.copy();
    // A shrink by whole numbers (a movie frame to a half, a third, a
    // quarter) averages blocks of pixels on the worker pool; any other size
    // goes through the drawing layer's best filter.
    const int kx = wholeFactor(in.pixelWidth(), width_), ky = wholeFactor(in.pixelHeight(), height_);
    if (kx && ky && kx * ky <= 65536 && in.orientation() == graphics::Orientation::Up) {
        auto out = outputSized(width_, height_, 1, graphics::Orientation::Up, reuse);
        if (!out) return nullptr;
        cairo_surface_flush(in.surface());
        averageBlocks(in, *out, kx, ky);
        out->markDirty();
        return out;
    }
    const double scale = in.scale() > 0 ? in.scale() : 1;
    auto out = graphics::ImageOps::resize(in, foundation::Size{width_ / scale, height_ / scale},
                                          graphics::ResizeMode::Stretch, graphics::ResizeQuality::High);
    if (out) out->setScale(1);
    return out;
}

}  // namespace imaging
