#pragma once
// Collage layouts as text. A frame string is the layout's cells joined by
// "|"; a cell string is "x_y_w_h" in design units of a 320 x 320 square
// whose origin is the top-left corner (the shipped layouts keep 7 units to
// the square's edges and between cells: one cell is "7_7_306_306"). Cell i
// holds item i. The two scalings here are the ones every screen uses.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace velta {

class FrameString {
public:
    static constexpr double kDesignSide = 320;
    // The margin the stored layouts keep; a cell whose far edge comes within
    // it of the square's right or bottom side counts as touching that side.
    static constexpr double kMargin = 7;

    // The cell strings of a frame string, in order ("a|b" -> {"a", "b"}; a
    // string without "|" is one cell).
    static std::vector<std::string> cellStrings(std::string_view frame);

    // The four numbers of a cell string as a rectangle in design units
    // (each read as a decimal number with an optional fraction; text that
    // is no number reads 0). Nothing unless the string has four parts.
    static std::optional<foundation::Rect> parseCell(std::string_view cell);

    // Layout strips: every number times thumbnailWidth / 320.
    static foundation::Rect thumbnailRect(const foundation::Rect& cell, double thumbnailWidth);

    // The design-unit numbers after the editor's spacing setting (0, 1 or 2:
    // 0, 3.5 or 7 units taken from the gaps and margins), fractions dropped.
    static foundation::Rect spacedCell(const foundation::Rect& cell, int spacing);
    // A canvas of `canvas` points: the spaced cell with x and w scaled by
    // width / 320 and y and h by height / 320.
    static foundation::Rect canvasRect(const foundation::Rect& cell, int spacing, const foundation::Size& canvas);

    // A rectangle as a cell string with six decimals ("14.000000_14.000000_...").
    static std::string cellString(const foundation::Rect& rect);

    // The spacing's width in design units: 0, 3.5 or 7 (other settings read 0).
    static double spacingUnits(int spacing);
};

}  // namespace velta
