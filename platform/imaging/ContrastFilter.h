#pragma once
// Contrast: rgb' = (rgb - 0.5) * contrast + 0.5, alpha kept.
// contrast in 0..4 (the photo editor uses 0.8..1.2); neutral 1.

#include "platform/imaging/Filter.h"

namespace imaging {

class ContrastFilter : public PointFilter {
public:
    explicit ContrastFilter(double contrast = 1) { setContrast(contrast); }
    void setContrast(double value);
    double contrast() const { return contrast_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;
    bool isChannelwise() const override { return true; }

protected:
    bool isNeutral() const override { return contrast_ == 1; }

private:
    double contrast_ = 1;
};

}  // namespace imaging
