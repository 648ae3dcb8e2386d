#pragma once
// Highlights and shadows, on luma l = 0.2125 r + 0.7154 g + 0.0721 b:
//   s = clamp(l^(1/(shadows+1)) - 0.76 l^(2/(shadows+1)) - l, 0, 1)
//   h = clamp(1 - ((1-l)^(1/(2-highlights)) - 0.8 (1-l)^(2/(2-highlights))) - l, -1, 0)
//   rgb' = rgb * (l + s + h) / l   (rgb' = rgb + s + h for black, l = 0)
// shadows in 0..1 (raising it lifts dark areas), neutral 0; highlights in
// 0..1 (lowering it darkens bright areas), neutral 1. At both neutral
// values s = h = 0. s + h is tabulated over l at 4096 steps (linear in
// between) when a value changes.

#include <utility>
#include <vector>

#include "platform/imaging/Filter.h"

namespace imaging {

class HighlightShadowFilter : public PointFilter {
public:
    HighlightShadowFilter(double shadows = 0, double highlights = 1);
    void setShadows(double value);
    void setHighlights(double value);
    double shadows() const { return shadows_; }
    double highlights() const { return highlights_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;
    void processRowClamped(float* rgba, int count, int y, int width, int height) const override;
    bool hasPlanes() const override { return true; }
    void processColourPlanes(float* const* planes, int count) const override;

protected:
    bool isNeutral() const override { return shadows_ == 0 && highlights_ == 1; }

private:
    void tabulate();
    double shadows_ = 0, highlights_ = 1;
    std::vector<float> lift_;  // s + h at l = i / 4096, i = 0..4096
    std::pair<int, int> lifted_;  // the first and last i where it is not 0 (first > last when none)
};

}  // namespace imaging
