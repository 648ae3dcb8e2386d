#pragma once
// Canny edges: luma, a Gaussian pre-blur of sigma blurRadiusInPixels *
// texelSpacing, Sobel gradients (magnitude on the 0..1 luma scale),
// non-maximum suppression along the gradient, then hysteresis: pixels
// above upperThreshold are edges, pixels above lowerThreshold joined to
// an edge are edges. Edges are white, the rest black; alpha kept.
// blurRadiusInPixels 0..50 (default 2), texelSpacing 0..10 (default 1),
// thresholds 0..4 (defaults 0.4 and 0.1). An effect: no neutral value.

#include <opencv2/core.hpp>

#include "platform/imaging/Filter.h"

namespace imaging {

class CannyEdgeFilter : public Filter {
public:
    CannyEdgeFilter() = default;
    void setBlurRadiusInPixels(double value);
    void setTexelSpacing(double value);
    void setUpperThreshold(double value);
    void setLowerThreshold(double value);
    double upperThreshold() const { return upper_; }
    double lowerThreshold() const { return lower_; }

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double blur_ = 2, spacing_ = 1, upper_ = 0.4, lower_ = 0.1;
    cv::Mat luma_, edges_;  // kept from frame to frame
};

}  // namespace imaging
