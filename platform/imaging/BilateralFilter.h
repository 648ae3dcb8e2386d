#pragma once
// Bilateral blur, edge-preserving, in two passes (across, then down). In
// each pass, for the taps i = -4..4 at i * texelSpacing pixels (edges
// clamped) with Gaussian weights g_i of sigma 2 taps,
//   w_i = g_i * (1 - min(|c_i - c_0| * distanceNormalizationFactor, 1)),
//   out = sum(w_i c_i) / sum(w_i)
// on straight RGBA (|.| the distance of the rgb colours). The factor in
// 0.1..100 (default 8; higher keeps more edges), texelSpacing 0..10
// (default 1). An effect: no neutral value.

#include "platform/imaging/Filter.h"

namespace imaging {

class BilateralFilter : public Filter {
public:
    explicit BilateralFilter(double distanceNormalizationFactor = 8, double texelSpacing = 1);
    void setDistanceNormalizationFactor(double value);
    void setTexelSpacing(double value);
    double distanceNormalizationFactor() const { return factor_; }

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double factor_ = 8, spacing_ = 1;
};

}  // namespace imaging
