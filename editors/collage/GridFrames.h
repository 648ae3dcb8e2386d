#pragma once
// The arithmetic of the collage's grid mode, apart from its screen:
//
//   canvas frames  each cell string of a layout ("x_y_w_h" in the 320-unit
//                  design square) with the spacing step applied and the
//                  fractions dropped (FrameString::spacedCell), then x and
//                  w scaled by canvas width / 320 and y and h by canvas
//                  height / 320, written back as "%f" cell strings. A
//                  string that is no cell (not four parts, a number that
//                  does not read, no positive size) is left out, so the
//                  grid shows the cells that can be drawn.
//   spacing step   0 (the stored gaps), 1 (half of them), 2 (none); each
//                  tap of the spacing button goes one step on, 2 back to 0.
//   shuffle        a uniform pick among the offered layouts; none offered,
//                  no pick.
//   cover size     the smallest size of a picture's shape that covers a
//                  box (zero for a picture with a zero side).
//   width setting  a cell's picture area scaled by 1 - v about its centre.

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace velta {

class GridFrames {
public:
    static constexpr int kSpacingSteps = 3;

    // The cell rectangle of one string in design units; nothing when the
    // string is no drawable cell.
    static std::optional<foundation::Rect> designCell(std::string_view cell);
    static std::vector<std::string> canvasFrames(const std::vector<std::string>& layout, int spacing,
                                                 foundation::Size canvas);
    static int nextSpacing(int spacing);
    static std::optional<size_t> shufflePick(size_t offered, std::mt19937& random);
    static foundation::Size coverSize(foundation::Size picture, foundation::Size box);
    static double widthScale(double value);
};

}  // namespace velta
