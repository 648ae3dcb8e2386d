#pragma once
// "CIPixellate" and "CIHexagonalPixellate": the picture cut into cells of
// size scale anchored at center, each filled with the picture's colour at
// the cell's centre (clamped into the picture). Square cells are scale x
// scale; hexagonal cells are the Voronoi cells of two interleaved
// lattices, (i s, j s sqrt 3) and ((i + 0.5) s, (j + 0.5) s sqrt 3).
// scale 1..200 pixels (default 8), center default (150, 150).

#include "platform/foundation/Geometry.h"
#include "platform/imaging/PictureEffect.h"

namespace imaging {

class PixellateEffect : public PictureEffect {
public:
    enum class Shape { Square, Hexagon };
    explicit PixellateEffect(Shape shape = Shape::Square) : shape(shape) {}
    Shape shape;
    double scale = 8;
    foundation::Point center{150, 150};
    graphics::ImagePtr apply(const graphics::Image& input) const override;
    // The centre of the cell holding (x, y).
    foundation::Point cellCentre(double x, double y) const;
};

}  // namespace imaging
