#pragma once
// White balance, in two steps (each skipped at its neutral value):
// 1. Tint: moves Q of YIQ (Q = 0.211 r - 0.523 g + 0.312 b) to
//    Q' = clamp(Q + tint / 100 * 0.05226, -0.5226, 0.5226) and takes the
//    change back to RGB through the Q column of YIQ-to-RGB:
//    rgb' = rgb + (Q' - Q) (0.621, -0.647, 1.703). Y and I stay as they
//    were (to three decimals). The three-decimal matrices are each other's
//    inverse only to about 0.0015: a round trip through them, RGB to YIQ
//    and back, would also move saturated colours by up to that much.
// 2. Temperature: k = (T - 5000) * (T < 5000 ? 0.0004 : 0.00006); with the
//    warm colour w = (0.93, 0.54, 0), each channel
//    c' = mix(c, c < 0.5 ? 2 c w : 1 - 2 (1 - c)(1 - w), k).
// temperature in 1000..40000 kelvin (the photo editor uses 4000..8000;
// higher is warmer), neutral 5000; tint in -200..200 (the editor uses
// -90..90; higher is more magenta), neutral 0. Alpha kept.
// Both steps are computed from weights worked out when a setting changes,
// with fused multiply-adds (see Warmth).

#include "platform/imaging/Filter.h"

namespace imaging {

class WhiteBalanceFilter : public PointFilter {
public:
    WhiteBalanceFilter(double temperature = 5000, double tint = 0);
    void setTemperature(double kelvin);
    void setTint(double value);
    double temperature() const { return temperature_; }
    double tint() const { return tint_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;
    void processRowClamped(float* rgba, int count, int y, int width, int height) const override;
    bool hasPlanes() const override { return true; }
    void processColourPlanes(float* const* planes, int count) const override;
    // The temperature step alone treats each channel on its own.
    bool isChannelwise() const override { return tint_ == 0; }

    // The tint: how far it moves Q.
    struct Tint {
        float shift;
    };
    // The temperature step's curve with its weight k folded in. With
    // e = k (2 w - 1), mix(v, 2 v w, k) = v (1 + e) and mix(v, 1 - 2 (1 - v)
    // (1 - w), k) = 1 - e + v (1 - e): two lines that meet at v = 0.5. Below
    // 0.5 the first applies, above it the second, so the curve is the lower
    // of the two where e > 0 and the higher where e < 0. Per channel: v a and
    // fma(v, b, c) with a = 1 + e, b = 1 - e, c = 1 - b (exact, so that 1
    // stays 1), and whether to take the lower. Warmer (k > 0): red and green
    // (w above 0.5) take the lower, blue the higher.
    struct Warmth {
        float a[3], b[3], c[3];
        bool lower[3];
        bool warmer;
    };

protected:
    bool isNeutral() const override { return temperature_ == 5000 && tint_ == 0; }

private:
    double temperature_ = 5000, tint_ = 0;
    Tint tintWeights_{};
    Warmth warmth_{};
};

}  // namespace imaging
