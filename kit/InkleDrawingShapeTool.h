#pragma once
// The shape tools' shared part: the touch-begin point is the first point,
// each move's current point the last one.

#include "kit/InkleDrawingTool.h"

namespace velta {

class InkleDrawingShapeTool : public InkleDrawingTool {
public:
    void setInitialPoint(foundation::Point point) override { firstPoint = point; }
    void moveFromPoint(foundation::Point from, foundation::Point to) override {
        (void)from;
        lastPoint = to;
    }

    foundation::Point firstPoint;
    foundation::Point lastPoint;

protected:
    // The rectangle from firstPoint to lastPoint, whichever way it was dragged.
    foundation::Rect spannedRect() const;
};

}  // namespace velta
