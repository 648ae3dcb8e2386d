#pragma once
// "CIBumpDistortion": a lens bulge around center. For an output pixel p at
// distance d < radius from the centre, with t = d / radius, the picture is
// sampled (bilinearly) at
//   center + (p - center) * (1 - scale * (1 - t)^2);
// outside the radius, and at scale 0, pixels are unchanged. Positive scale
// enlarges, negative shrinks. center default (150, 150), radius 0..1000
// pixels (default 300), scale -1..1 (default 0.5).

#include "platform/foundation/Geometry.h"
#include "platform/imaging/PictureEffect.h"

namespace imaging {

class BumpDistortionEffect : public PictureEffect {
public:
    foundation::Point center{150, 150};
    double radius = 300, scale = 0.5;
    graphics::ImagePtr apply(const graphics::Image& input) const override;
};

}  // namespace imaging
