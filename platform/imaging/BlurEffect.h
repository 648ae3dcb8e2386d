#pragma once
// "CIBoxBlur" and "CIGaussianBlur" on the premultiplied picture, edges
// clamped (no transparent fringe). Box: the mean over the (2 radius + 1)^2
// square, radius 0..100 (default 10). Gaussian: standard deviation
// radius, 0..100 (default 10). Radius 0 leaves the picture unchanged.

#include "platform/imaging/PictureEffect.h"

namespace imaging {

class BlurEffect : public PictureEffect {
public:
    enum class Kind { Box, Gaussian };
    explicit BlurEffect(Kind kind = Kind::Gaussian) : kind(kind) {}
    Kind kind;
    double radius = 10;
    graphics::ImagePtr apply(const graphics::Image& input) const override;
};

}  // namespace imaging
