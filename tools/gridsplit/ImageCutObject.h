#pragma once
// One grid layout of the grid split: the canvas ratio (width / height:
// 3, 1.5, 1, 0.75 or 0.6 for one to five rows of three square tiles), the
// grid-line count along the canvas's longer side, and the tiles covered by
// the editor's fill colour. Tiles are numbered from 0 over a three-column
// grid, row by row from the top left (tile i: row i / 3, column i % 3).
//
// ImageCutObject::allLayouts() is the fixed table of 23 layouts the editor
// offers: the plain grids of one to five rows first, then their patterned
// variants.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/IndexPath.h"

namespace velta {

class ImageCutObject {
public:
    std::string imageName;
    std::string title;
    double ratio = 1;
    int32_t numberOfLine = 3;
    int32_t numberOfRow = 0;
    // Section 0, item = tile number; none: no tile is covered.
    std::optional<std::vector<ui::IndexPath>> arrayFilledIndex;
    graphics::Color filledColor = graphics::Color::whiteColor();

    // Whether tile `item` is covered by the fill colour.
    bool isFilled(int item) const;

    // The 23 layouts, in the order the Layout panel shows them.
    static std::vector<std::shared_ptr<ImageCutObject>> allLayouts();
    // Row of the plain "3 X 3" layout the editor starts with.
    static constexpr size_t kDefaultLayout = 2;
};

using ImageCutObjectPtr = std::shared_ptr<ImageCutObject>;

}  // namespace velta
