#pragma once
// Saturation: with luma l = 0.2125 r + 0.7154 g + 0.0721 b,
// rgb' = mix(l, rgb, saturation), alpha kept. Computed as
// s rgb + (1 - s) l with fused multiply-adds.
// saturation in 0..2 (0 grey; the photo editor uses 0..1.5); neutral 1.

#include "platform/imaging/Filter.h"

namespace imaging {

class SaturationFilter : public PointFilter {
public:
    explicit SaturationFilter(double saturation = 1) { setSaturation(saturation); }
    void setSaturation(double value);
    double saturation() const { return saturation_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;
    void processRowClamped(float* rgba, int count, int y, int width, int height) const override;
    bool hasPlanes() const override { return true; }
    void processColourPlanes(float* const* planes, int count) const override;

    // mix(l, c, s) = c s + (1 - s) l: the luma's weights times 1 - s give
    // the second term, one fused multiply-add per channel adds the first.
    // Worked out when the setting changes.
    struct Weights {
        float kr, kg, kb, s;
    };

protected:
    bool isNeutral() const override { return saturation_ == 1; }

private:
    double saturation_ = 1;
    Weights weights_{};
};

}  // namespace imaging
