#pragma once
// The layouts the collage picker offers for a selection, and where a
// layout tile draws each of its cells.
//
// Layouts for n picked items: the catalogue's layouts of n cells, then its
// premium layouts of n cells (each a list of cell strings "x_y_w_h" in the
// 320-unit design square). When there is any and no video is picked, the
// one-cell free-collage tile ["7_7_306_306"] comes first. No layout for n
// (nothing picked, or more cells than the catalogue holds): an empty list.
//
// Cell i of a tile w points wide: cell string i with each number read as a
// 32-bit float and multiplied by w / 320. A cell the layout does not have,
// or a string that is no cell, takes no room (an empty rectangle).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace velta {

class CollageLayoutList {
public:
    using Layout = std::vector<std::string>;
    static constexpr const char* kFreeCollageCell = "7_7_306_306";

    static std::vector<Layout> layoutsForSelection(size_t count, bool hasVideo);
    static foundation::Rect tileCellFrame(const Layout& layout, size_t cell, double tileWidth);
};

}  // namespace velta
