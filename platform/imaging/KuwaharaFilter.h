#pragma once
// Kuwahara: for each pixel, the four (radius + 1)^2 squares that have the
// pixel as a corner (edges clamped); the output colour is the mean colour
// of the square whose variance (summed over r, g, b) is smallest, the
// first of upper-left, upper-right, lower-left, lower-right on ties.
// Straight colours, alpha kept. radius in 0..20 (default 3; the effects
// use 3..8); neutral 0.

#include "platform/imaging/Filter.h"

namespace imaging {

class KuwaharaFilter : public Filter {
public:
    explicit KuwaharaFilter(int radius = 3) { setRadius(radius); }
    void setRadius(int value);
    int radius() const { return radius_; }

protected:
    bool isNeutral() const override { return radius_ == 0; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    int radius_ = 3;
};

}  // namespace imaging
