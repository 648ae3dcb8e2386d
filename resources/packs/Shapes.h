#pragma once
// Vector shapes the generated stickers, patterns and icons are drawn from.
// Every shape is made for a centre and a size in points.

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Path.h"

namespace packs {

class Shapes {
public:
    // A heart `size` wide, its middle at `centre`.
    static graphics::Path heart(foundation::Point centre, double size);
    // A star of `points` tips between radii `outer` and `inner`, tip up
    // after turning by `rotation` radians.
    static graphics::Path star(foundation::Point centre, double outer, double inner, int points,
                               double rotation = 0);
    // A comic burst: `spikes` uneven tips around an ellipse `width` x `height`
    // (the unevenness is fixed by `seed`).
    static graphics::Path burst(foundation::Point centre, double width, double height, int spikes, unsigned seed);
    // A rounded speech bubble over `body` with its tail ending at `tailTip`.
    static graphics::Path speechBubble(const foundation::Rect& body, foundation::Point tailTip);
    // A round thought cloud over `body`.
    static graphics::Path cloud(const foundation::Rect& body);
    // A zig-zag lightning bolt filling `box`.
    static graphics::Path lightning(const foundation::Rect& box);
};

}  // namespace packs
