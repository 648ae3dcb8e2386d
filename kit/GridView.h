#pragma once
// A transparent alignment grid of evenly spaced hair lines over a canvas.
// Its lines are subviews tagged 12654, rebuilt at every layout (other
// subviews stay). With W x H the bounds size, n = numberOfLine and
// w = lineWidth, for i = 1 ... n:
//   symmetric: horizontal (0, i H / n - w / 2, W, w), then vertical
//              (i W / n - w / 2, 0, w, H);
//   otherwise, s = max(W, H) / n: horizontal (0, i s - w / 2, W, w), then
//              vertical (i s - w / 2, 0, w, H); the cells are square and
//              lines past the shorter side lie outside the bounds.
// No line on the near edges; n <= 0 gives no line.

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

namespace velta {

class GridView : public ui::View {
public:
    static constexpr int lineTag = 12654;

    explicit GridView(foundation::Rect frame = {});
    const char* className() const override { return "GridView"; }

    int numberOfLine = 12;
    graphics::Color gridColor = graphics::Color::rgba(0, 0, 0, 0.5);
    bool isSymetric = false;
    double lineWidth = 0.5;

    // The line frames for a bounds size, horizontal lines first.
    static std::vector<foundation::Rect> lineFrames(foundation::Size size, int numberOfLine, double lineWidth,
                                                    bool isSymetric);

protected:
    void layoutSubviews() override;
};

}  // namespace velta
