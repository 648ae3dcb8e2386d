#pragma once
// Sepia: rgb' = mix(rgb, S * rgb, intensity), alpha kept, where S is the
// sepia matrix with rows (0.3588, 0.7044, 0.1368), (0.2990, 0.5870, 0.1140),
// (0.2392, 0.4696, 0.0912). intensity in -4..4 (values outside 0..1 push
// away from or past the toned colour, as the photo editor's slider does);
// neutral 0. Computed as one matrix, (1 - intensity) I + intensity S,
// each row a fused weighted sum.

#include "platform/imaging/Filter.h"

namespace imaging {

class SepiaFilter : public PointFilter {
public:
    explicit SepiaFilter(double intensity = 0) { setIntensity(intensity); }
    void setIntensity(double value);
    double intensity() const { return intensity_; }
    void processRow(float* rgba, int count, int y, int width, int height) const override;
    void processRowClamped(float* rgba, int count, int y, int width, int height) const override;
    bool hasPlanes() const override { return true; }
    void processColourPlanes(float* const* planes, int count) const override;

    // (1 - intensity) I + intensity S, worked out when the setting changes.
    struct Matrix {
        float m[3][3];
    };

protected:
    bool isNeutral() const override { return intensity_ == 0; }

private:
    double intensity_ = 0;
    Matrix matrix_{};
};

}  // namespace imaging
