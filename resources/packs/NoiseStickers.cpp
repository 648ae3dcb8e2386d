/*
 * Fills pictures with random opaque pixels. One generator runs through the whole batch, so the
 * pictures differ from one another, and raising count leaves the earlier ones unchanged.
 */
#include "resources/packs/NoiseStickers.h"

#include <stdexcept>

#include "resources/packs/Random.h"

namespace packs {

std::vector<graphics::ImagePtr> NoiseStickers::draw(int count, int side, uint64_t seed) {
    Random random(seed);
    std::vector<graphics::ImagePtr> out;
    for (int i = 0; i < count; ++i) {
        auto picture = graphics::Image::create(side, side);
        if (!picture) throw std::runtime_error("cannot make a picture");
        for (int y = 0; y < side; ++y) {
            uint32_t* row = picture->row(y);
            // The mask keeps 24 random colour bits; the alpha byte is fixed at 255.
            for (int x = 0; x < side; ++x) row[x] = 0xFF000000u | static_cast<uint32_t>(random.next() & 0xFFFFFFu);
        }
        picture->markDirty();
        out.push_back(std::move(picture));
    }
    return out;
}

}  // namespace packs
