#pragma once
// Brightness: rgb' = rgb + brightness, alpha kept.
// brightness in -1..1 (the photo editor uses -0.2..0.2); neutral 0.

#include "platform/imaging/Filter.h"

namespace imaging {

class BrightnessFilter : public PointFilter {
public:
    explicit BrightnessFilter(double brightness = 0) { setBrightness(brightness); }
    void setBrightness(double value);
    double brightness() const { return brightness_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;
    bool isChannelwise() const override { return true; }

protected:
    bool isNeutral() const override { return brightness_ == 0; }

private:
    double brightness_ = 0;
};

}  // namespace imaging
