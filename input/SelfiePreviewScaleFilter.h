#pragma once
// Scales each picture to fit a square of `side` pixels, aspect kept
// (bilinear); pictures already inside it pass untouched.

#include "platform/imaging/Filter.h"

namespace velta {

class SelfiePreviewScaleFilter : public imaging::Filter {
public:
    explicit SelfiePreviewScaleFilter(int side) : side_(side > 0 ? side : 1) {}
    int side() const { return side_; }
    // The size a w x h picture is scaled to.
    static foundation::Size fittedSize(int width, int height, int side);

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    int side_;
};

}  // namespace velta
