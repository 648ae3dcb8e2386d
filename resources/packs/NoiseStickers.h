#pragma once
// Stickers of seeded colour noise: pictures that do not compress, so a pack
// of them has a known, large size (the large pack the install benchmark
// downloads and unpacks). PNG keeps about 4 bytes per pixel of them.

#include <cstdint>
#include <vector>

#include "platform/graphics/Image.h"

namespace packs {

class NoiseStickers {
public:
    // `count` opaque side x side pictures, the same for the same seed.
    static std::vector<graphics::ImagePtr> draw(int count, int side, uint64_t seed);
};

}  // namespace packs
