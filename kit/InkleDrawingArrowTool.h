#pragma once
// An arrow from the first to the last point, square-capped, line width w.
// With a the shaft's angle (single precision), the head is drawn from
//   left  = last + 4 w (cos(a + 7 pi / 8), sin(a + 7 pi / 8))
// through the tip = last + w (cos a, sin a)
// to    right = last + 4 w (cos(a - 7 pi / 8), sin(a - 7 pi / 8)),
// stroked together with the shaft.

#include "kit/InkleDrawingShapeTool.h"
#include "platform/graphics/Path.h"

namespace velta {

class InkleDrawingArrowTool : public InkleDrawingShapeTool {
public:
    static constexpr double kHeadAngle = 2.748893571891069;  // 7 pi / 8
    static constexpr double kHeadLength = 4;

    // Shaft and head as one path.
    graphics::Path arrowPath() const;

protected:
    void drawInContext(graphics::Context& context) override;
};

}  // namespace velta
