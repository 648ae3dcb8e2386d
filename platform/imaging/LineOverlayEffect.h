#pragma once
// "CILineOverlay": black line art on a transparent picture.
// 1. Noise reduction: B = Gaussian blur of sigma 10 * noiseLevel pixels;
//    P = B + sharpness * (picture - B).
// 2. m = Sobel magnitude of P's luma * edgeIntensity.
// 3. alpha = clamp((m - threshold) * contrast, 0, 1), colour black.
// noiseLevel 0..1 (default 0.07), sharpness 0..2 (default 0.71),
// edgeIntensity 0..200 (default 1), threshold 0..1 (default 0.1),
// contrast 0.25..200 (default 50).

#include "platform/imaging/PictureEffect.h"

namespace imaging {

class LineOverlayEffect : public PictureEffect {
public:
    double noiseLevel = 0.07, sharpness = 0.71, edgeIntensity = 1, threshold = 0.1, contrast = 50;
    graphics::ImagePtr apply(const graphics::Image& input) const override;
};

}  // namespace imaging
