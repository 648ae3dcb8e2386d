/*
 * Copies each mask byte into all three colour bytes of an opaque 32-bit pixel, so 0x80 becomes
 * 0xff808080.
 */
#include "platform/imaging/PersonMask.h"

namespace imaging {

graphics::ImagePtr PersonMask::toImage() const {
    auto img = graphics::Image::create(width, height);
    if (!img) return nullptr;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = img->row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t v = at(x, y);
            row[x] = 0xff000000u | v << 16 | v << 8 | v;
        }
    }
    img->markDirty();
    return img;
}

}  // namespace imaging
