#pragma once
// A Gaussian-quality blur made of three box blurs per direction (widths
// chosen so their variance matches sigma^2). Cost per pixel does not grow
// with sigma. Works on premultiplied 4-byte pixels or on 1-byte planes.

#include <cstdint>

#include "platform/graphics/Image.h"

namespace graphics {

enum class BlurEdges {
    Transparent,  // outside the buffer is zero (shadows, glows)
    Extend,       // outside repeats the edge pixel (whole pictures)
};

class Blur {
public:
    // `channels` is 1 or 4; rows are `stride` bytes apart. sigma in pixels;
    // sigma <= 0 leaves the pixels as they are.
    static void gaussian(uint8_t* pixels, int width, int height, int stride, int channels, double sigma,
                         BlurEdges edges = BlurEdges::Transparent);
    static void gaussian(Image& image, double sigma, BlurEdges edges = BlurEdges::Extend);
    // The three box radii used for `sigma`.
    static void boxRadii(double sigma, int radii[3]);
};

}  // namespace graphics
