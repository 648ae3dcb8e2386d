#pragma once
// Sharpen: with the four edge neighbours l, r, t, b (edges clamped),
//   rgb' = rgb (1 + 4 s) - s (l + r + t + b), alpha kept.
// sharpness s in -4..4 (negative softens; the photo editor uses -0.4..0.4);
// neutral 0.

#include "platform/imaging/Filter.h"

namespace imaging {

class SharpenFilter : public Filter {
public:
    explicit SharpenFilter(double sharpness = 0) { setSharpness(sharpness); }
    void setSharpness(double value);
    double sharpness() const { return sharpness_; }

protected:
    bool isNeutral() const override { return sharpness_ == 0; }
    bool readsInputRows() const override { return true; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double sharpness_ = 0;
};

}  // namespace imaging
