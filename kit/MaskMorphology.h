#pragma once
// Growing (dilation) and shrinking (erosion) of an 8-bit mask with a
// structuring element, the work behind the mask picture operations.
//
// Structuring element of radius s: (2s + 1) x (2s + 1) bytes, rows i and
// columns j from -s to s, 255 where the cell belongs to the element, else 0:
//   0 square   always
//   1 cross    i = 0 or j = 0
//   2 diamond  |i| + |j| <= s
//   3 disc     i^2 + j^2 <= s^2
// Any other type number gives the square.
//
// One pass: every output pixel is the largest (growing) or smallest
// (shrinking) of the input pixels under the element's cells centred on it;
// cells that fall outside the mask are skipped (so an element with no cell
// gives 0 when growing, 255 when shrinking). Passes repeat, each reading
// the output of the one before.
//
// Each row of an element is a run of cells centred on j = 0 (true of all
// four shapes), so a pass costs one running maximum per distinct run width
// and one maximum per element row, not one per cell. Bands of rows run on
// the shared band pool, each taking several passes on its own rows (with
// as many radii of rows more on each side), so threads meet once per block
// of passes.

#include <cstdint>
#include <vector>

namespace velta {

class MaskMorphology {
public:
    enum Type { Square = 0, Cross = 1, Diamond = 2, Disc = 3 };

    // The element's bytes, row by row; empty for a negative radius.
    static std::vector<uint8_t> structuringElement(int type, int radius);

    // `mask` (width x height bytes, row by row) after `iterations` passes
    // with `element` (as made above, radius `radius`). The mask comes back
    // unchanged for 0 or fewer passes, and empty when its size does not
    // match width x height, the element does not match the radius, its rows
    // are not runs centred on j = 0, or no memory can be had for the passes.
    static std::vector<uint8_t> morph(std::vector<uint8_t> mask, int width, int height,
                                      const std::vector<uint8_t>& element, int radius, int iterations,
                                      bool dilate);
    // The same with the element of `type` and `radius`, without making its
    // bytes (a large radius costs no (2s + 1)^2 buffer); empty for a
    // negative radius.
    static std::vector<uint8_t> morph(std::vector<uint8_t> mask, int width, int height, int type, int radius,
                                      int iterations, bool dilate);

    // The instruction set the row loops run with on this processor:
    // "avx2" where it has AVX2 (x86-64), else "baseline".
    static const char* rowKernelSet();
};

}  // namespace velta
