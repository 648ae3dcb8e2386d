#pragma once
// The eraser: a round-capped stroke of the line width that makes the
// pixels it covers transparent.

#include "kit/InkleDrawingPenTool.h"

namespace velta {

class InkleDrawingEraserTool : public InkleDrawingPenTool {
protected:
    double drawingReach() const override { return lineWidth / 2 + 2; }
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
