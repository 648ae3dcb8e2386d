#pragma once
// A drop shadow behind a view's drawing: cast from its content's alpha
// (or from its rounded bounds when the view has only a background).

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"

namespace ui {

struct Shadow {
    graphics::Color color = graphics::Color::black();
    double opacity = 0;  // 0 draws no shadow
    foundation::Size offset{0, -3};
    double radius = 3;   // blur radius in points
    bool operator==(const Shadow&) const = default;
    bool visible() const { return opacity > 0 && color.a > 0; }
};

}  // namespace ui
