#pragma once
// Shared strokes of the icon painters: one ink, lines with round ends,
// and a few shapes icons are built from. Icons are drawn on a 24-unit
// grid scaled to their size, so every icon reads the same at any size.

#include <initializer_list>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Path.h"

namespace graphics {
class Context;
}

namespace pictures {

constexpr double kIconGrid = 24;

graphics::Color hex(uint32_t rgb, double alpha = 1);
// The dark ink of every template icon.
graphics::Color ink();

// Scales the context so the 24-unit grid fills `size`, and sets the ink,
// round caps and joins, and `lineWidth` grid units.
void beginIcon(graphics::Context& c, foundation::Size size, double lineWidth = 2);
// As beginIcon, in white: for signs shown untinted over a colour.
void beginWhiteIcon(graphics::Context& c, foundation::Size size, double lineWidth = 2);

graphics::Path polyline(std::initializer_list<foundation::Point> points, bool closed = false);
void stroke(graphics::Context& c, std::initializer_list<foundation::Point> points, bool closed = false);
void fill(graphics::Context& c, std::initializer_list<foundation::Point> points);
void disc(graphics::Context& c, foundation::Point centre, double radius);
void ring(graphics::Context& c, foundation::Point centre, double radius);
void roundedBox(graphics::Context& c, foundation::Rect r, double radius, bool filled);
// A line from `from` to `to` with an open arrow head at `to`.
void arrow(graphics::Context& c, foundation::Point from, foundation::Point to, double head = 4);

// Icons other groups draw again at other sizes.
void personIcon(graphics::Context& c, foundation::Size s, int frame);
void bagIcon(graphics::Context& c, foundation::Size s, int frame);

}  // namespace pictures
