#pragma once
// Handing a window's frame to the screen: only the parts drawn again are
// copied into the texture that shows it. The window host copies them with
// SDL_UpdateTexture; FrameTexture copies them into a texture-sized buffer
// of its own (a headless screen, benchmarks) through the same code.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/Image.h"

namespace ui {

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int64_t area() const { return isEmpty() ? 0 : int64_t(width) * height; }
    bool operator==(const PixelRect&) const = default;
};

// Receives a part of the frame: where it goes, its first pixel and the
// bytes from one of its rows to the next.
using PixelCopy = std::function<void(const PixelRect& rect, const uint8_t* pixels, int pitch)>;

// Hands `copy` every rectangle of `damage`, cut to the frame; returns the
// number of pixels handed over.
int64_t uploadFrameDamage(const graphics::Image& frame, const std::vector<PixelRect>& damage, const PixelCopy& copy);

// A texture in memory, of its frames' pixel size, in the frames' pixel
// format (premultiplied, 32 bits a pixel).
class FrameTexture {
public:
    // Copies the damaged parts of `frame`; all of it when the texture has
    // another size. Returns the number of pixels copied.
    int64_t upload(const graphics::Image& frame, const std::vector<PixelRect>& damage);
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t pixel(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }

private:
    std::vector<uint32_t> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace ui
