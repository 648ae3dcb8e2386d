#pragma once
// The ellipse inscribed in the rectangle between the first and the last
// point, filled with the line colour or outlined at the line width.

#include "kit/InkleDrawingShapeTool.h"

namespace velta {

class InkleDrawingEllipseTool : public InkleDrawingShapeTool {
public:
    explicit InkleDrawingEllipseTool(bool fill = false) : fill(fill) {}
    bool fill;

protected:
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
