#pragma once
// The soft eraser: four clearing strokes of the line width w, each with a
// shadow of the glow colour blurred by w / 4 and offset by w / 4 up, down,
// right and left in that order, so the cleared edge is soft.

#include "kit/InkleDrawingPenTool.h"

namespace velta {

class InkleDrawingEraserBrushTool : public InkleDrawingPenTool {
protected:
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
