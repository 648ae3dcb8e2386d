#pragma once
// The rectangle between the first and the last point (dragged either way),
// filled with the line colour or outlined at the line width.

#include "kit/InkleDrawingShapeTool.h"

namespace velta {

class InkleDrawingRectangleTool : public InkleDrawingShapeTool {
public:
    explicit InkleDrawingRectangleTool(bool fill = false) : fill(fill) {}
    bool isRectangleTool() const override { return true; }
    bool fill;

protected:
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
