#pragma once
// The soft eraser: four clearing strokes of the line width w, each with a
// shadow of the glow colour blurred by w / 4 and offset by w / 4 up, down,
// right and left in that order, so the cleared edge is soft.

#include "kit/InkleDrawingPenTool.h"

namespace velta {

class InkleDrawingEraserBrushTool : public InkleDrawingPenTool {
protected:
    double drawingReach() const override { return lineWidth / 2 + 2.5 * lineWidth / 4 + 2; }
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
