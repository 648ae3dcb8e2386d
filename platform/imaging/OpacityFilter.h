#pragma once
// Opacity: alpha' = alpha * opacity, colour kept.
// opacity in 0..1; neutral 1.

#include "platform/imaging/Filter.h"

namespace imaging {

class OpacityFilter : public PointFilter {
public:
    explicit OpacityFilter(double opacity = 1) { setOpacity(opacity); }
    void setOpacity(double value);
    double opacity() const { return opacity_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;

protected:
    bool isNeutral() const override { return opacity_ == 1; }

private:
    double opacity_ = 1;
};

}  // namespace imaging
