#pragma once
// A straight, round-capped line of the line colour, width and alpha from
// the first to the last point.

#include "kit/InkleDrawingShapeTool.h"

namespace velta {

class InkleDrawingLineTool : public InkleDrawingShapeTool {
protected:
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
