#pragma once
// The freehand tools' shared part: the path of smoothed segments that grows
// with every touch move. Each move adds a quadratic curve from the midpoint
// of the two previous touch points, with the previous point as control, to
// the midpoint of the previous and the current point, as a sub-path of its
// own; the curve's box (control point included) is answered for redisplay.
// Shape moves and the initial point do nothing.

#include "kit/InkleDrawingTool.h"
#include "platform/graphics/Path.h"

namespace velta {

class InkleDrawingFreehandTool : public InkleDrawingTool {
public:
    bool isFreehandTool() const override { return true; }
    foundation::Rect addPathPreviousPreviousPoint(foundation::Point previousPrevious, foundation::Point previous,
                                                  foundation::Point current) override;
    const graphics::Path& path() const { return path_; }

protected:
    // The sub-paths that can paint inside the context's clip, for a drawing
    // that reaches `reach` points beyond the path (half the stroke width,
    // the shadow's offset and blur). Segments that cannot reach the clip are
    // left out, so redrawing a small area of a long stroke stays cheap; the
    // pixels inside the clip are those of the whole path, within a few
    // levels at the stroke's edges (Cairo's coverage of a pixel depends a
    // little on the other edges crossing its row). Segments
    // that start where the one before ended come joined into one sub-path:
    // stroked with round caps and joins, it covers what the separate
    // round-capped segments cover, at a fraction of the cost of filling
    // hundreds of overlapping caps.
    graphics::Path pathWithin(const graphics::Context& context, double reach) const;

    graphics::Path path_;
};

}  // namespace velta
