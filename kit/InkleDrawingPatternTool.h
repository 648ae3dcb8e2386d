#pragma once
// The pattern stamp: the brush picture B (W x H points, diagonal
// d = sqrt(W^2 + H^2)) stamped along the stroke, centred on it and turned
// to its direction.
//
// 1. The path's points are collected in order (moves and lines their
//    point; curves their control points and end point).
// 2. Thinning: the first point is taken, then each point farther than d
//    (single precision) from the last one taken.
// 3. The taken points, joined by straight lines, are walked at the interval
//    d * lineSpacing * 4 (spacing 0.25 gives one diagonal); at each point P
//    with unit direction (dx, dy), B is drawn centred on P and rotated by
//    the matrix (dx, dy, -dy, dx).
// An interval that is zero, negative or not finite (no picture, a picture
// of no size, a spacing of 0 or less) stamps nothing. No colour, alpha or
// blend mode of its own.

#include <vector>

#include "kit/InkleDrawingFreehandTool.h"

namespace velta {

class InkleDrawingPatternTool : public InkleDrawingFreehandTool {
public:
    static constexpr double kSpacingFactor = 4;

    // The thinned stamp path for a stamp of diagonal `diagonal` (step 1 and 2).
    static graphics::Path thinnedPath(const graphics::Path& path, double diagonal);

    // A stamp's half diagonal around stamps that may sit up to a diagonal
    // back from the newest segment (where the thinned path last kept a point).
    double drawingReach() const override;

protected:
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
