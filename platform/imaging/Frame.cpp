#include "platform/imaging/Frame.h"

#include <cairo.h>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

graphics::ImagePtr Frame::materialize(const graphics::ImagePtr& reuse) const {
    if (!image || pending.empty()) return image;
    std::vector<std::shared_ptr<const PointOp>> ops;
    for (const auto& weak : pending) {
        auto op = weak.lock();
        if (!op) return nullptr;
        ops.push_back(std::move(op));
    }
    graphics::ImagePtr out = reuse == image ? nullptr : outputLike(*image, reuse);
    if (!out) out = outputLike(*image, nullptr);
    if (!out) return nullptr;
    cairo_surface_flush(image->surface());
    const int w = image->pixelWidth(), h = image->pixelHeight();
    parallelRows(h, [&](int y0, int y1) {
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            unpackRow(image->row(y), row.data(), w);
            for (const auto& op : ops) {
                op->processRow(row.data(), w, y, w, h);
                // Each stage's result is a picture: values stay in 0..1.
                for (float& v : row) v = clamp01(v);
            }
            packRow(row.data(), out->row(y), w);
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
