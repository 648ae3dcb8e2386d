#include "platform/imaging/Frame.h"

#include <cairo.h>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"

namespace imaging {

int quarterTurns(InputRotation rotation) {
    switch (rotation) {
    case InputRotation::Right: return 1;
    case InputRotation::Rotate180: return 2;
    case InputRotation::Left: return 3;
    default: return 0;
    }
}

InputRotation rotationOfQuarterTurns(int turns) {
    static constexpr InputRotation kByTurns[] = {InputRotation::None, InputRotation::Right, InputRotation::Rotate180,
                                                 InputRotation::Left};
    return kByTurns[((turns % 4) + 4) % 4];
}

InputRotation combinedRotation(InputRotation first, InputRotation second) {
    return rotationOfQuarterTurns(quarterTurns(first) + quarterTurns(second));
}

void RowReader::read(int y, float* rgba) const {
    const int w = image_->pixelWidth(), h = image_->pixelHeight();
    unpackRow(image_->row(y), rgba, w);
    for (const auto& op : ops_) {
        op->processRow(rgba, w, y, w, h);
        // Each stage's result is a picture: values stay in 0..1.
        clampRow(rgba, 4 * w);
    }
}

bool Frame::lockKernels(std::vector<std::shared_ptr<const PointOp>>& ops) const {
    ops.clear();
    for (const auto& weak : pending) {
        auto op = weak.lock();
        if (!op) return false;
        ops.push_back(std::move(op));
    }
    return true;
}

graphics::ImagePtr Frame::materialize(const graphics::ImagePtr& reuse) const {
    if (!image || pending.empty()) return image;
    std::vector<std::shared_ptr<const PointOp>> ops;
    if (!lockKernels(ops)) return nullptr;
    graphics::ImagePtr out = reuse == image ? nullptr : outputLike(*image, reuse);
    if (!out) out = outputLike(*image, nullptr);
    if (!out) return nullptr;
    cairo_surface_flush(image->surface());
    RowReader reader(*image, std::move(ops));
    const int w = image->pixelWidth();
    parallelRows(image->pixelHeight(), [&](int y0, int y1) {
        std::vector<float> row(static_cast<size_t>(w) * 4);
        for (int y = y0; y < y1; ++y) {
            reader.read(y, row.data());
            packRow(row.data(), out->row(y), w);
        }
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
