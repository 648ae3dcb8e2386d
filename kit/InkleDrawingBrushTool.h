#pragma once
// The glow brush: the stroke drawn four times at eight times the line width
// w, each pass replacing what is under it (copy blending), with a shadow of
// the glow colour blurred by 8 w and offset by w down, up, right and left
// in that order. The shadow width is held, not drawn.

#include "kit/InkleDrawingFreehandTool.h"

namespace velta {

class InkleDrawingBrushTool : public InkleDrawingFreehandTool {
public:
    static constexpr double kWidthFactor = 8;
    bool isGlowBrushTool() const override { return true; }

protected:
    double drawingReach() const override {
        return kWidthFactor * lineWidth / 2 + lineWidth + 1.5 * kWidthFactor * lineWidth + 2;
    }
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
