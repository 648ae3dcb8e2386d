#pragma once
// Highlights and shadows, on luma l = 0.2125 r + 0.7154 g + 0.0721 b:
//   s = clamp(l^(1/(shadows+1)) - 0.76 l^(2/(shadows+1)) - l, 0, 1)
//   h = clamp(1 - ((1-l)^(1/(2-highlights)) - 0.8 (1-l)^(2/(2-highlights))) - l, -1, 0)
//   rgb' = rgb * (l + s + h) / l   (s + h is 0 at l = 0: black stays black)
// shadows in 0..1 (raising it lifts dark areas), neutral 0; highlights in
// 0..1 (lowering it darkens bright areas), neutral 1. At both neutral
// values s = h = 0. The gain (l + s + h) / l is tabulated over l when a
// value changes (finely near black and white, linear in between) and each
// colour is multiplied by it: where s + h is 0 at both ends of a step the
// gain is exactly 1 and the pixel keeps its values.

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
    std::vector<float> gain_;  // (l + s + h) / l at the table's points (see the .cpp)
    std::pair<int, int> lifted_;  // the first and last points where it is not 1 (first > last when none)
};

}  // namespace imaging
