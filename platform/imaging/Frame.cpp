#include "platform/imaging/Frame.h"

#include <cairo.h>

#include <algorithm>

#include "platform/imaging/Parallel.h"
#include "platform/imaging/Pixels.h"
#include "platform/media/WorkProbe.h"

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

void PointOp::processRowClamped(float* rgba, int count, int y, int width, int height) const {
    processRest(*this, rgba, 0, count, y, width, height);
}

void processRest(const PointOp& op, float* rgba, int from, int count, int y, int width, int height) {
    if (from >= count) return;
    op.processRow(rgba + 4 * from, count - from, y, width, height);
    clampRow(rgba + 4 * from, 4 * (count - from));
}

std::shared_ptr<const ChannelLevels> ChannelLevels::of(const std::vector<std::shared_ptr<const PointOp>>& ops) {
    if (ops.empty() || !std::all_of(ops.begin(), ops.end(), [](const auto& op) { return op->isChannelwise(); }))
        return nullptr;
    uint32_t ramp[256];
    for (uint32_t v = 0; v < 256; ++v) ramp[v] = 0xff000000u | v << 16 | v << 8 | v;
    auto levels = std::make_shared<ChannelLevels>();
    float* rgba = levels->rgba;
    unpackRow(ramp, rgba, 256);
    for (const auto& op : ops) {
        op->processRowClamped(rgba, 256, 0, 256, 1);
    }
    packRow(rgba, ramp, 256);
    for (int v = 0; v < 256; ++v) {
        levels->red[v] = static_cast<uint8_t>(ramp[v] >> 16);
        levels->green[v] = static_cast<uint8_t>(ramp[v] >> 8);
        levels->blue[v] = static_cast<uint8_t>(ramp[v]);
    }
    return levels;
}

bool ChannelLevels::mapOpaque(const uint32_t* src, uint32_t* dst, int count) const {
    for (int x = 0; x < count; ++x) {
        const uint32_t p = src[x];
        if (p < 0xff000000u) return false;
        dst[x] = 0xff000000u | uint32_t{red[p >> 16 & 0xff]} << 16 | uint32_t{green[p >> 8 & 0xff]} << 8 | blue[p & 0xff];
    }
    return true;
}

RowReader::RowReader(const graphics::Image& image, std::vector<std::shared_ptr<const PointOp>> ops)
    : image_(&image), ops_(std::move(ops)), levels_(ChannelLevels::of(ops_)) {}

void RowReader::readWords(int y, uint32_t* words, std::vector<float>& scratch) const {
    const int w = image_->pixelWidth();
    const uint32_t* src = image_->row(y);
    if (ops_.empty()) {
        std::copy(src, src + w, words);
        return;
    }
    if (levels_ && levels_->mapOpaque(src, words, w)) return;
    scratch.resize(static_cast<size_t>(w) * 4);
    read(y, scratch.data());
    packRow(scratch.data(), words, w);
}

bool ChannelLevels::readOpaque(const uint32_t* src, float* dst, int count) const {
    for (int x = 0; x < count; ++x) {
        const uint32_t p = src[x];
        if (p < 0xff000000u) return false;
        float* q = dst + 4 * x;
        q[0] = rgba[4 * (p >> 16 & 0xff)];
        q[1] = rgba[4 * (p >> 8 & 0xff) + 1];
        q[2] = rgba[4 * (p & 0xff) + 2];
        q[3] = rgba[3];
    }
    return true;
}

void RowReader::read(int y, float* rgba) const {
    const int w = image_->pixelWidth(), h = image_->pixelHeight();
    if (levels_ && levels_->readOpaque(image_->row(y), rgba, w)) return;
    unpackRow(image_->row(y), rgba, w);
    for (const auto& op : ops_) {
        // Each stage's result is a picture: values stay in 0..1.
        op->processRowClamped(rgba, w, y, w, h);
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
    media::WorkProbe::note(media::PictureWork::Filter);
    graphics::ImagePtr out = reuse == image ? nullptr : outputLike(*image, reuse);
    if (!out) out = outputLike(*image, nullptr);
    if (!out) return nullptr;
    cairo_surface_flush(image->surface());
    RowReader reader(*image, std::move(ops));
    parallelRows(image->pixelHeight(), [&](int y0, int y1) {
        std::vector<float> scratch;
        for (int y = y0; y < y1; ++y) reader.readWords(y, out->row(y), scratch);
    });
    out->markDirty();
    return out;
}

}  // namespace imaging
