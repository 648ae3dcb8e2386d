#pragma once
// Walking, dashing and spacing along a path, for drawing code.
//
// Qor_forEachMove: the path's elements in order, each to the callback of
// its kind (move: point; line: end; quad: control, end; cubic: control 1,
// control 2, end; close: nothing); absent callbacks skip their elements.
//
// Qor_dashedPathWithPattern: the path cut into dashes, the pattern's lengths
// on and off alternately starting `phase` into it. An empty pattern leaves
// the path whole. A pattern with a length that is negative or not finite,
// or whose lengths add up to 0, dashes into nothing: the result is empty
// (it would never advance along the path).
//
// Qor_forEachPointAtInterval: the points 0, d, 2d ... along each sub-path
// (d the interval) with the unit direction of the path there. An interval
// that is zero, negative or not finite visits nothing.
//
// Qor_figureEightInRect: two circles of the unit shape 2 wide and
// 2 + 2 sqrt(2) high (the upper drawn from 45 degrees back round to -225,
// the lower from -45 on to 225, joined by straight lines and closed),
// scaled to fill `rect`.

#include <functional>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Path.h"

namespace velta {

using QorMoveBlock = std::function<void(foundation::Point point)>;
using QorLineBlock = std::function<void(foundation::Point point)>;
using QorQuadBlock = std::function<void(foundation::Point control, foundation::Point point)>;
using QorCubicBlock = std::function<void(foundation::Point control1, foundation::Point control2, foundation::Point point)>;
using QorCloseBlock = std::function<void()>;
using QorPointBlock = std::function<void(foundation::Point point, foundation::Point vector)>;

constexpr double kQorFigureEightHeight = 4.82842712474619;  // 2 + 2 sqrt(2)

void Qor_forEachMove(const graphics::Path& path, const QorMoveBlock& move, const QorLineBlock& line,
                     const QorQuadBlock& quad, const QorCubicBlock& cubic, const QorCloseBlock& close);
graphics::Path Qor_dashedPathWithPattern(const graphics::Path& path, const std::vector<double>& pattern, double phase);
void Qor_forEachPointAtInterval(const graphics::Path& path, double interval, const QorPointBlock& perform);
graphics::Path Qor_figureEightInRect(const foundation::Rect& rect);

}  // namespace velta
