#pragma once
// Luminance threshold: with luma l = 0.2125 r + 0.7154 g + 0.0721 b,
// rgb' = (1, 1, 1) when l >= threshold, else (0, 0, 0); alpha kept.
// threshold in 0..1, default 0.5. An effect: no neutral value.

#include "platform/imaging/Filter.h"

namespace imaging {

class LuminanceThresholdFilter : public PointFilter {
public:
    explicit LuminanceThresholdFilter(double threshold = 0.5) { setThreshold(threshold); }
    void setThreshold(double value);
    double threshold() const { return threshold_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;

private:
    double threshold_ = 0.5;
};

}  // namespace imaging
