#pragma once
// A picture view given a rotation, a scale and a background colour as
// attributes: setAngle replaces the transform by a rotation, setScale
// multiplies the current transform by the scale in both directions, and
// setBgColor sets the background colour.

#include <optional>

#include "platform/graphics/Color.h"
#include "platform/ui/ImageView.h"

namespace velta {

class CustomBackgroundImageView : public ui::ImageView {
public:
    using ui::ImageView::ImageView;
    const char* className() const override { return "CustomBackgroundImageView"; }

    double angle() const { return angle_; }
    void setAngle(double radians);
    double scale() const { return scale_; }
    void setScale(double scale);
    const std::optional<graphics::Color>& bgColor() const { return backgroundColor(); }
    void setBgColor(graphics::Color color) { setBackgroundColor(color); }

private:
    double angle_ = 0;
    double scale_ = 1;
};

}  // namespace velta
