#pragma once
// RGB dilation: each channel (premultiplied, alpha included) becomes its
// maximum over the (2 radius + 1)^2 square around the pixel, edges
// clamped. radius in 0..16 pixels (the effects use 2..6); neutral 0.

#include "platform/imaging/Filter.h"

namespace imaging {

class RGBDilationFilter : public Filter {
public:
    explicit RGBDilationFilter(int radius = 1) { setRadius(radius); }
    void setRadius(int value);
    int radius() const { return radius_; }

protected:
    bool isNeutral() const override { return radius_ == 0; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    int radius_ = 1;
};

}  // namespace imaging
