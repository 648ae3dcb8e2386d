#pragma once
// Exposure: rgb' = rgb * 2^exposure, alpha kept.
// exposure in -10..10 stops (the photo editor uses -1..1); neutral 0.

#include "platform/imaging/Filter.h"

namespace imaging {

class ExposureFilter : public PointFilter {
public:
    explicit ExposureFilter(double exposure = 0) { setExposure(exposure); }
    void setExposure(double value);
    double exposure() const { return exposure_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;
    void processRowClamped(float* rgba, int count, int y, int width, int height) const override;
    bool hasPlanes() const override { return true; }
    void processColourPlanes(float* const* planes, int count) const override;
    bool isChannelwise() const override { return true; }

protected:
    bool isNeutral() const override { return exposure_ == 0; }

private:
    double exposure_ = 0;
    float factor_ = 1;  // 2^exposure
};

}  // namespace imaging
