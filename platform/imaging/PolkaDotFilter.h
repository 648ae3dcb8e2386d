#pragma once
// Polka dot: the picture cut into square cells of side
// s = fractionalWidthOfPixel * width pixels (at least 1); each cell shows
// a disc of radius 0.5 s * dotScaling around its centre in the colour of
// the cell's centre pixel, and black (alpha of that pixel kept) outside.
// fractionalWidthOfPixel in 0..1 (default 0.05), dotScaling 0..1 (default
// 0.9). Neutral: fractionalWidthOfPixel 0.

#include "platform/imaging/Filter.h"

namespace imaging {

class PolkaDotFilter : public Filter {
public:
    explicit PolkaDotFilter(double fractionalWidthOfPixel = 0.05, double dotScaling = 0.9);
    void setFractionalWidthOfAPixel(double value);
    void setDotScaling(double value);
    double fractionalWidthOfAPixel() const { return width_; }
    double dotScaling() const { return scaling_; }

protected:
    bool isNeutral() const override { return width_ == 0; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double width_ = 0.05, scaling_ = 0.9;
};

}  // namespace imaging
