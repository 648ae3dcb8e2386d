#pragma once
// "CIBlendWithMask": out = mix(background, picture, m) on premultiplied
// pixels, with m the mask's straight luma times its alpha at the pixel
// (the mask is stretched over the picture). Without a background the
// picture shows where the mask is white and is transparent where it is
// black. Without a mask there is no result.

#include "platform/imaging/PictureEffect.h"

namespace imaging {

class BlendWithMaskEffect : public PictureEffect {
public:
    graphics::ImagePtr mask;
    graphics::ImagePtr background;  // optional
    graphics::ImagePtr apply(const graphics::Image& input) const override;
};

}  // namespace imaging
