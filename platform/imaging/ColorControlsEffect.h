#pragma once
// "CIColorControls": with luma l = 0.2125 r + 0.7154 g + 0.0721 b,
//   rgb' = (mix(l, rgb, saturation) + brightness - 0.5) * contrast + 0.5,
// alpha kept. saturation 0..2 (default 1), brightness -1..1 (default 0),
// contrast 0..4 (default 1); at the defaults the picture is unchanged.

#include "platform/imaging/PictureEffect.h"

namespace imaging {

class ColorControlsEffect : public PictureEffect {
public:
    double saturation = 1, brightness = 0, contrast = 1;
    graphics::ImagePtr apply(const graphics::Image& input) const override;
};

}  // namespace imaging
