#pragma once
// The background panel's backdrop pictures: a blurred or polka-dotted copy
// of a source picture laid behind the photo and filling the canvas.
//
// Blur: Gaussian with sigma = radius x 3 pixels of the source (the slider's
// radius, texel spacing 3), by three box passes (FastGaussianBlurFilter)
// so a slider move costs the same at every radius. Polka: cells of
// `width` x the picture's width, dots of 0.9 of a cell (PolkaDotFilter).
//
// Fill size of a w x h picture on a W x H canvas, in single precision:
// rw = W / w, rh = H / h; width = w * rh when rh > rw, else W; height =
// h * rw when rh < rw, else H. The backdrop view of that size is centred on
// the canvas and shows the picture aspect-filled.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace velta {

class PhotoBackdrop {
public:
    static constexpr double kTexelSpacing = 3;

    static foundation::Size fillSize(foundation::Size canvas, foundation::Size picture);
    // A new picture; nullptr without a source.
    static graphics::ImagePtr blurred(const graphics::ImagePtr& source, double radius);
    static graphics::ImagePtr dotted(const graphics::ImagePtr& source, double width);
};

}  // namespace velta
