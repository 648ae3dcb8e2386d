#pragma once
// Picture to character art. The picture is cut into cells the size of one
// character of the font (the widest glyph of the set by the line height,
// at the picture's scale); each cell's mean straight colour c and luma l
// (0.2125 r + 0.7154 g + 0.0721 b) pick the glyph
//   glyphs[round(v * (count - 1))], v = reverseLuminance ? 1 - l : l,
// from the set ordered from least to most ink, drawn in colour c over the
// background colour. The result has the picture's size and scale.
// Defaults: black background, "CircularStd-Black" at 15 points, not
// reversed, glyphs " .:-=+*#%@".

#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"

namespace imaging {

class CharacterArtConverter {
public:
    graphics::Color backgroundColor = graphics::Color::black();
    graphics::Font font{"CircularStd-Black", 15};
    bool reverseLuminance = false;
    std::string glyphs = " .:-=+*#%@";

    graphics::ImagePtr convert(const graphics::Image& picture) const;
    // The characters chosen for a grid of columns x rows cells (tests,
    // text output).
    std::vector<std::string> characterGrid(const graphics::Image& picture, int columns, int rows) const;
    // Cell size in pixels for a picture of the given scale.
    std::pair<int, int> cellSize(double scale) const;

private:
    struct Cell {
        graphics::Color colour;
        char glyph;
    };
    std::vector<Cell> cells(const graphics::Image& picture, int columns, int rows) const;
};

}  // namespace imaging
