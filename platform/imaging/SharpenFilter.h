#pragma once
// Sharpen: with the four edge neighbours l, r, t, b (edges clamped),
//   rgb' = rgb (1 + 4 s) - s (l + r + t + b), alpha kept.
// sharpness s in -4..4 (negative softens; the photo editor uses -0.4..0.4);
// neutral 0.

#include "platform/imaging/Filter.h"

namespace imaging {

// The kernel is handed on and fused with the per-pixel kernels before and
// after it; a frame that already carries a neighbourhood kernel is
// rendered here, reading its rows through the kernels pending on it.
class SharpenFilter : public PointFilter {
public:
    explicit SharpenFilter(double sharpness = 0) { setSharpness(sharpness); }
    void setSharpness(double value);
    double sharpness() const { return sharpness_; }

protected:
    bool isNeutral() const override { return sharpness_ == 0; }
    bool readsInputRows() const override { return true; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;
    int radius() const override { return 1; }
    void processArea(const float* const* rows, float* out, int y, int width, int height) const override;
    bool hasAreaPlanes() const override { return true; }
    void processAreaPlanes(const float* const* const* rows, float* const* out, int width) const override;
    // Never called: the kernel reads a neighbourhood (processArea).
    void processRow(float*, int, int, int, int) const override {}

private:
    double sharpness_ = 0;
};

}  // namespace imaging
