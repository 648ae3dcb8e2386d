#pragma once
// A look's lookup table for the lookup filter: a 512 x 512 picture of
// 8 x 8 tiles of 64 x 64 cells. Tile q (column q mod 8, row q div 8) holds
// blue level q; inside a tile red grows to the right and green downwards.
// Each cell holds the look applied to the colour the cell stands for.

#include <vector>

#include "platform/graphics/Image.h"
#include "resources/packs/ColorLook.h"

namespace packs {

class LookupTable {
public:
    static constexpr int kSide = 512;
    static constexpr int kLevels = 64;

    explicit LookupTable(const ColorMap& look);

    // The colour cell (x, y) of a table stands for.
    static RGB cellColor(int x, int y);

    // The table picture (opaque).
    const graphics::ImagePtr& picture() const { return picture_; }
    // `source` recoloured through this table the way the lookup filter
    // does it at full intensity.
    graphics::ImagePtr apply(const graphics::Image& source) const;

private:
    graphics::ImagePtr picture_;
    std::vector<float> entries_;  // the table as the lookup filter reads it
};

}  // namespace packs
