#pragma once
// Emboss: the 3 x 3 convolution (rows top to bottom, edges clamped)
//   [-2i  -i  0]
//   [ -i   1  i]
//   [  0   i 2i]
// on rgb, alpha kept. intensity i in 0..5 (default 1; the effects use
// 5 x slider); neutral 0.

#include "platform/imaging/Filter.h"

namespace imaging {

class EmbossFilter : public Filter {
public:
    explicit EmbossFilter(double intensity = 1) { setIntensity(intensity); }
    void setIntensity(double value);
    double intensity() const { return intensity_; }

protected:
    bool isNeutral() const override { return intensity_ == 0; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    double intensity_ = 1;
};

}  // namespace imaging
