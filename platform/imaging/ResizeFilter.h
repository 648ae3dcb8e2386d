#pragma once
// Scales every picture to a fixed pixel size (stretching when the aspect
// differs), area-averaged when shrinking. A stage in front of a costly
// whole-picture filter whose result is shown larger anyway (a wide blur
// behind a picture) does its work on fewer pixels.
// Neutral: a picture already of the size passes untouched.

#include <algorithm>

#include "platform/imaging/Filter.h"

namespace imaging {

class ResizeFilter : public Filter {
public:
    ResizeFilter(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    int width_, height_;
};

}  // namespace imaging
