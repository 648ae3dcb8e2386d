#pragma once
// Dashing a path and walking it at a fixed spacing.
//
// Dashing: the pattern's lengths are laid along each sub-path in turn, on
// and off alternately, starting `phase` points into the pattern; each
// sub-path starts the pattern afresh. A pattern of odd length is repeated
// once so on and off swap on the second pass. Each "on" length becomes a
// sub-path of its own (flattened to lines): a move to where it starts, lines
// through the path's vertices to where it ends. A zero-length dash is a
// move and a line to the same point, so a round cap still draws a dot.
// An empty pattern, one with a negative or non-finite length, or one whose
// lengths add up to 0 dashes nothing: the result is a copy of the path.
// A non-finite phase counts as 0; a negative one counts back from the end
// of the pattern.
//
// Interval walk: for each sub-path, the points 0, d, 2d, ... along it (d the
// interval) with the unit tangent of the path there. A sub-path of no
// length yields nothing; on a closed sub-path the position at its full
// length is its start again and is not reported twice. An interval that is
// not a positive finite number yields nothing.
//
// Both refuse work that would give more than kMaxDashes dashes or points
// (a tiny interval on a long path): they log one line and yield nothing.

#include <functional>
#include <vector>

#include "platform/graphics/PathMeasure.h"

namespace graphics {

constexpr double kMaxDashes = 1 << 22;

Path dashedPath(const Path& path, const std::vector<double>& pattern, double phase,
                double tolerance = kDefaultFlatness);

// `visit` receives each point and the unit tangent there.
using PointVisitor = std::function<void(foundation::Point point, foundation::Point tangent)>;
void forEachPointAtInterval(const Path& path, double interval, const PointVisitor& visit,
                            double tolerance = kDefaultFlatness);

}  // namespace graphics
