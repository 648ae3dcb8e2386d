#pragma once
// Toon: with m the Sobel magnitude of luma (as the sketch filter),
//   rgb' = m >= threshold ? 0 : floor(rgb * levels + 0.5) / levels,
// alpha kept. threshold in 0..1 (default 0.2), levels in 1..256 (default
// 10). An effect: no neutral value.

#include "platform/imaging/Filter.h"

namespace imaging {

class ToonFilter : public Filter {
public:
    explicit ToonFilter(double threshold = 0.2, double quantizationLevels = 10);
    void setThreshold(double value);
    void setQuantizationLevels(double value);
    double threshold() const { return threshold_; }
    double quantizationLevels() const { return levels_; }
    // The kernel, from `input` into `output` (same size).
    static void toon(const graphics::Image& input, graphics::Image& output, double threshold, double levels);

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double threshold_ = 0.2, levels_ = 10;
};

}  // namespace imaging
