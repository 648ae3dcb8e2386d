/*
 * Draws a layout as a square bitmap, taking the row count from GridTiles and asking the layout
 * cell by cell which ones to tint.
 */
#include "tools/gridsplit/GridLayoutIcon.h"

#include <algorithm>
#include <cmath>

#include "tools/gridsplit/GridTiles.h"

namespace velta {

graphics::ImagePtr gridLayoutIcon(const ImageCutObject& layout, double side, double scale) {
    const int rows = GridTiles::rowsForRatio(layout.ratio);
    const int px = std::max(6, int(std::lround(side * scale)));
    const int cell = px / 5;  // five rows fit the square
    const int width = cell * 3, height = cell * rows;
    auto icon = graphics::Image::create(px, px, scale);
    if (!icon || cell < 2) return icon;
    // With at most five rows, top cannot go negative: a 600-pixel icon has 120-pixel cells, so
    // three rows leave 120 pixels above and below.
    const int left = (px - width) / 2, top = (px - height) / 2;
    const uint32_t line = graphics::Color::whiteColor().premultipliedPixel();
    const uint32_t fill = graphics::Color::white(1, 0.7).premultipliedPixel();
    for (int y = 0; y < height; ++y) {
        uint32_t* row = icon->row(top + y);
        for (int x = 0; x < width; ++x) {
            const int cx = x / cell, cy = y / cell;
            // The modulo tests draw the left and top sides of cells; the last column and row close
            // the outline.
            const bool edge = x % cell == 0 || y % cell == 0 || x == width - 1 || y == height - 1;
            if (edge) row[left + x] = line;
            else if (layout.isFilled(cy * 3 + cx)) row[left + x] = fill;
        }
    }
    icon->markDirty();
    return icon;
}

}  // namespace velta
