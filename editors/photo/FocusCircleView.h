#pragma once
// The focus circle drawn over the photo while the Adjust panel's "Focus"
// row is open: the sharp circle of the focus blur, for a view of bounds
// w x h, a circle about (cx w, cy h) of radius sqrt(w^2 + h^2) r / 2, where
// (cx, cy) is the circle's centre in the photo's unit square and r its
// radius; a black line 2 points wide, nothing filled. It takes no touches.

#include "platform/foundation/Geometry.h"
#include "platform/ui/View.h"

namespace velta {

class FocusCircleView : public ui::View {
public:
    explicit FocusCircleView(foundation::Rect frame = {});
    const char* className() const override { return "FocusCircleView"; }

    // The circle in bounds coordinates for a unit-square centre and radius.
    static foundation::Rect circleRect(foundation::Size bounds, foundation::Point center, double radius);
    void setCircle(foundation::Point center, double radius);
    foundation::Point circleCenter() const { return center_; }
    double circleRadius() const { return radius_; }

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    foundation::Point center_{0.5, 0.5};
    double radius_ = 0;
};

}  // namespace velta
