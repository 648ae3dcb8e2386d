#pragma once
// A picture whose every pixel says where it is, for following pixels through
// crops, turns and scales.

#include <cstdint>
#include <utility>

#include "platform/graphics/Image.h"

namespace graphics::testpictures {

// Every pixel distinct: red = x, green = y (in 1/255 steps), opaque.
inline ImagePtr coordinatePicture(int w, int h, double scale = 1) {
    ImagePtr img = Image::create(w, h, scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->row(y)[x] = 0xff000000u | (uint32_t(x) << 16) | (uint32_t(y) << 8);
    img->markDirty();
    return img;
}

// The stored coordinates a pixel of a coordinate picture came from.
inline std::pair<int, int> origin(const Image& img, int x, int y) {
    uint32_t px = img.row(y)[x];
    return {int((px >> 16) & 0xff), int((px >> 8) & 0xff)};
}

}  // namespace graphics::testpictures
