#pragma once
// Smooth toon: a Gaussian blur of standard deviation blurRadius pixels,
// then the toon kernel (see ToonFilter) on the blurred picture.
// blurRadius in 0..50 (default 2; the effects use 5 x slider + 1),
// threshold 0..1 (default 0.2), levels 1..256 (default 10). An effect: no
// neutral value.

#include "platform/imaging/Filter.h"

namespace imaging {

class SmoothToonFilter : public Filter {
public:
    explicit SmoothToonFilter(double blurRadiusInPixels = 2, double threshold = 0.2, double quantizationLevels = 10);
    void setBlurRadiusInPixels(double value);
    void setThreshold(double value);
    void setQuantizationLevels(double value);
    double blurRadiusInPixels() const { return blur_; }

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double blur_ = 2, threshold_ = 0.2, levels_ = 10;
    graphics::ImagePtr blurred_;
};

}  // namespace imaging
