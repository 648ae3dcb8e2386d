#pragma once
// The background patterns: square tiles drawn by code that repeat without
// seams (whatever leaves one edge comes back in at the opposite one), since
// the editors fill the canvas with a tile repeated at any size.

#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace packs {

struct Pattern {
    std::string title;
    graphics::ImagePtr tile;
};

class Patterns {
public:
    static constexpr int kTileSide = 512;

    // Every pattern, in pack order.
    static std::vector<Pattern> drawAll();
    // The pack's own picture: a few of the patterns side by side.
    static graphics::ImagePtr packPicture(const std::vector<Pattern>& patterns, int width, int height);
};

}  // namespace packs
