#include "platform/imaging/Frame.h"

#include <cairo.h>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

graphics::ImagePtr Frame::materialize(const graphics::ImagePtr& reuse) const {
    if (!image || pending.empty()) return image;
    graphics::ImagePtr out = reuse == image ? nullptr : outputLike(*image, reuse);
    if (!out) out = outputLike(*image, nullptr);
    if (!out) return nullptr;
    cairo_surface_flush(image->surface());
    const int w = image->pixelWidth(), h = image->pixelHeight();
    parallelRows(h, [&](int y0, int y1) {
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            unpackRow(image->row(y), row.data(), w);
            for (const auto& op : pending) op->processRow(row.data(), w, y, w, h);
            packRow(row.data(), out->row(y), w);
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
