#pragma once
// Gradient fills for the generated pictures, drawn straight through Cairo
// (the drawing context has no gradient paint of its own).

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Context.h"

namespace packs {

struct GradientStop {
    double offset;  // 0..1 along the gradient
    graphics::Color color;
};

// How a gradient combines with what is already drawn.
enum class GradientMix { Over, Screen, Add };

class Gradient {
public:
    // Fills `area` with a gradient running from `from` to `to`.
    static void linear(graphics::Context& context, const foundation::Rect& area, foundation::Point from,
                       foundation::Point to, const std::vector<GradientStop>& stops,
                       GradientMix mix = GradientMix::Over);
    // Fills `area` with a gradient from `centre` (offset 0) out to `radius`
    // (offset 1); an optional vertical squash makes ellipses.
    static void radial(graphics::Context& context, const foundation::Rect& area, foundation::Point centre,
                       double radius, const std::vector<GradientStop>& stops,
                       GradientMix mix = GradientMix::Over, double squash = 1);
};

}  // namespace packs
