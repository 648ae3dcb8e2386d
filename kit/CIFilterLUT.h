#pragma once
// Colour-cube filters made from lookup pictures: a picture of d x d tiles of
// d x d pixels, laid out in `columns` = W / d tile columns and H / d tile
// rows, with columns x rows = d tiles in all. Tile t (row-major) is blue
// level t; inside a tile, x is the red level and y the green level. Pixel
// (row i d + y, column k d + x) becomes cube entry
// ((i columns + k) d + y) d + x, its premultiplied RGBA bytes divided by 255.
//
// A picture whose size does not fit d (or a d below 1) logs
// "Invalid colorLUT" and gives nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/imaging/NamedFilter.h"

namespace velta {

class CIFilterLUT {
public:
    // A "CIColorCube" filter from the bundle picture `name` (the picture
    // catalogue's), or nullptr.
    static std::unique_ptr<imaging::NamedFilter> filterWithLUT(const std::string& name, int dimension);
    // The same from a picture in hand.
    static std::unique_ptr<imaging::NamedFilter> filterWithLUTImage(const graphics::Image& picture, int dimension);
    // The cube's d^3 x 4 floats, or nothing (logged) when the size does not fit.
    static std::optional<std::vector<float>> cubeDataWithLUTImage(const graphics::Image& picture, int dimension);

    // The picture as bytes R G B A per pixel (premultiplied, alpha last),
    // rows of W x 4 bytes, its orientation not applied; empty for an empty picture.
    static std::vector<uint8_t> createRGBABitmapFromImage(const graphics::Image& picture);
};

}  // namespace velta
