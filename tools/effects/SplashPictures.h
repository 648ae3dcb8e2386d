#pragma once
// The pictures the splash screens paint with, each made from the screen's
// upright scale-1 picture:
//   - the black-and-white copy ("CIColorControls", saturation 0), at the
//     picture's scale;
//   - the blurred copy ("CIGaussianBlur", radius = strength x 10) and the
//     mosaic copy ("CIPixellate", cell = value x 80), cut to the picture's
//     extent and wrapped at scale 2, orientation up, so that they measure
//     exactly the half-size canvas of the blur and mosaic screen in points.
// Each is nullptr when there is no picture or the filter refuses the
// setting (a strength outside the filter's range).

#include "platform/graphics/Image.h"

namespace velta {

class SplashPictures {
public:
    static constexpr double kBlurRadiusPerStrength = 10;
    static constexpr double kMosaicCellPerValue = 80;
    static constexpr double kHalfCanvasScale = 2;

    static graphics::ImagePtr blackAndWhite(const graphics::ImagePtr& picture);
    static graphics::ImagePtr blurred(const graphics::ImagePtr& picture, double strength);
    static graphics::ImagePtr pixellated(const graphics::ImagePtr& picture, double value);
};

}  // namespace velta
