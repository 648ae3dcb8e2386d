#pragma once
// Vignette: with d the distance of the pixel's centre from `center`, both
// in unit coordinates of the picture (0..1 across and down),
//   rgb' = mix(rgb, color, smoothstep(start, end, d) * alpha), alpha kept.
// center in the unit square (default 0.5, 0.5); start and end 0..2
// (defaults 0.3 and 0.75); alpha 0..1 (default 1). Neutral: alpha 0.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/imaging/Filter.h"

namespace imaging {

class VignetteFilter : public PointFilter {
public:
    VignetteFilter() = default;
    void setCenter(foundation::Point center) { center_ = center; }
    void setColor(graphics::Color color) { color_ = color; }
    void setAlpha(double value);
    void setStart(double value);
    void setEnd(double value);
    foundation::Point center() const { return center_; }
    graphics::Color color() const { return color_; }
    double alpha() const { return alpha_; }
    double start() const { return start_; }
    double end() const { return end_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;

protected:
    bool isNeutral() const override { return alpha_ == 0; }

private:
    foundation::Point center_{0.5, 0.5};
    graphics::Color color_ = graphics::Color::black();
    double alpha_ = 1, start_ = 0.3, end_ = 0.75;
};

}  // namespace imaging
