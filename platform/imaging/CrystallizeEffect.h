#pragma once
// "CICrystallize": Voronoi cells. Seeds lie one per square of side radius
// on a grid anchored at center, each moved inside its square by a fixed
// hash of the square's indices; every pixel takes the colour of the
// picture at its nearest seed (clamped into the picture). radius 1..100
// pixels (default 20), center default (150, 150).

#include "platform/foundation/Geometry.h"
#include "platform/imaging/PictureEffect.h"

namespace imaging {

class CrystallizeEffect : public PictureEffect {
public:
    double radius = 20;
    foundation::Point center{150, 150};
    graphics::ImagePtr apply(const graphics::Image& input) const override;
};

}  // namespace imaging
