#pragma once
// The pen: one round-capped stroke of the line colour at the line width w
// and the line alpha, with a glow (a shadow at no offset blurred by w / 2)
// of the glow colour. The erasers are pens that draw differently.

#include "kit/InkleDrawingFreehandTool.h"

namespace velta {

class InkleDrawingPenTool : public InkleDrawingFreehandTool {
protected:
    double drawingReach() const override { return lineWidth / 2 + 1.5 * lineWidth / 2 + 2; }
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
