#pragma once
// Gaussian blur by three successive box blurs, for large radii: each pass
// costs the same whatever the radius, so a backdrop blurred with sigma in
// the hundreds re-renders as fast as one blurred with sigma 2.
//
// sigma = blurRadiusInPixels * texelSpacingMultiplier pixels, as in
// GaussianBlurFilter (radius 0..200, default 2; texel spacing 0..10,
// default 1). The three box widths are odd, w_l for the first m passes and
// w_l + 2 for the others, with w_l the largest odd integer not above
// sqrt(12 sigma^2 / 3 + 1) and m chosen so that the three box variances
// (w^2 - 1) / 12 add up to sigma^2 as closely as whole widths allow. Each
// pass runs along the rows, then along the columns; edges are clamped (the
// border pixel repeats). Intermediate sums are kept in floating point and
// rounded once per direction, so the result stays within about 3% of the
// true Gaussian's response and exact for a flat picture.
// From sigma = 2 x 4 on, the picture is first averaged over blocks of
// k x k pixels, k = floor(sigma / 4); the small picture is blurred with
// sigma' = sqrt(sigma^2 - (k^2 - 1) / 12) / k (the averaging supplies the
// rest of the variance) and stretched back bilinearly, pixel centres
// matching. A blur that wide has no detail finer than k pixels to lose, and
// the work shrinks by k^2. Neutral: sigma 0, or a sigma below 0.5 whose
// boxes would all be one pixel wide.

#include <array>

#include "platform/imaging/Filter.h"

namespace imaging {

class FastGaussianBlurFilter : public Filter {
public:
    explicit FastGaussianBlurFilter(double blurRadiusInPixels = 2, double texelSpacingMultiplier = 1);
    void setBlurRadiusInPixels(double value);
    void setTexelSpacingMultiplier(double value);
    double blurRadiusInPixels() const { return radius_; }
    double texelSpacingMultiplier() const { return spacing_; }
    double sigma() const { return radius_ * spacing_; }

    // The half widths (w - 1) / 2 of the three boxes for `sigma`.
    static std::array<int, 3> boxRadii(double sigma);
    // k of the block averaging for `sigma` (1: none).
    static constexpr double kReductionSigma = 4;
    static int reductionFactor(double sigma);

protected:
    bool isNeutral() const override;
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double radius_ = 2, spacing_ = 1;
};

}  // namespace imaging
