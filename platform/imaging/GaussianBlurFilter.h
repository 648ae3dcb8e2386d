#pragma once
// Gaussian blur of the premultiplied picture with standard deviation
// sigma = blurRadiusInPixels * texelSpacingMultiplier pixels, edges
// clamped. blurRadiusInPixels in 0..200 (default 2), texel spacing
// multiplier in 0..10 (default 1; backdrops use 3). Neutral: sigma 0.

#include "platform/imaging/Filter.h"

namespace imaging {

class GaussianBlurFilter : public Filter {
public:
    explicit GaussianBlurFilter(double blurRadiusInPixels = 2, double texelSpacingMultiplier = 1);
    void setBlurRadiusInPixels(double value);
    void setTexelSpacingMultiplier(double value);
    double blurRadiusInPixels() const { return radius_; }
    double texelSpacingMultiplier() const { return spacing_; }
    double sigma() const { return radius_ * spacing_; }

protected:
    bool isNeutral() const override { return sigma() == 0; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double radius_ = 2, spacing_ = 1;
};

}  // namespace imaging
