/*
 * Cuts damage rectangles to the frame and passes what remains to a callback, which does the
 * copying. FrameTexture supplies a callback that writes into its own buffer.
 */
#include "platform/ui/FrameUpload.h"

#include <algorithm>
#include <cstring>

namespace ui {

int64_t uploadFrameDamage(const graphics::Image& frame, const std::vector<PixelRect>& damage, const PixelCopy& copy) {
    int64_t pixels = 0;
    for (const PixelRect& d : damage) {
        const int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
        const int x1 = std::min(d.x + d.width, frame.pixelWidth()), y1 = std::min(d.y + d.height, frame.pixelHeight());
        // A rectangle outside the frame gets a side of zero or less and is skipped: x -5 with
        // width 3 gives x0 0, x1 -2, width -2.
        const PixelRect part{x0, y0, x1 - x0, y1 - y0};
        if (part.isEmpty()) continue;
        copy(part, frame.data() + size_t(y0) * size_t(frame.stride()) + size_t(x0) * 4, frame.stride());
        pixels += part.area();
    }
    return pixels;
}

int64_t FrameTexture::upload(const graphics::Image& frame, const std::vector<PixelRect>& damage) {
    std::vector<PixelRect> whole;
    // After a size change, one rectangle covering the frame replaces the caller's damage.
    if (frame.pixelWidth() != width_ || frame.pixelHeight() != height_) {
        width_ = frame.pixelWidth();
        height_ = frame.pixelHeight();
        pixels_.assign(size_t(width_) * size_t(height_), 0);
        whole.push_back({0, 0, width_, height_});
    }
    return uploadFrameDamage(frame, whole.empty() ? damage : whole, [this](const PixelRect& r, const uint8_t* from, int pitch) {
        // Row by row, because the frame's pitch may differ from the texture's packed rows.
        for (int y = 0; y < r.height; ++y)
            std::memcpy(&pixels_[size_t(r.y + y) * size_t(width_) + size_t(r.x)], from + size_t(y) * size_t(pitch),
                        size_t(r.width) * 4);
    });
}

}  // namespace ui
