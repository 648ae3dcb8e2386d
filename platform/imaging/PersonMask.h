#pragma once
// An 8-bit, one-channel mask: 255 where the person is, 0 elsewhere, soft
// at the edges. Rows are `width` bytes.

#include <cstdint>
#include <vector>

#include "platform/graphics/Image.h"

namespace imaging {

struct PersonMask {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The mask as an opaque grey picture (for "CIBlendWithMask").
    graphics::ImagePtr toImage() const;
};

}  // namespace imaging
