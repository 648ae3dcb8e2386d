#pragma once
// Hue, saturation and brightness (all 0..1) and their RGB colour.

#include "platform/graphics/Color.h"

namespace ui {

struct HSBColor {
    double hue = 0, saturation = 0, brightness = 0, alpha = 1;

    graphics::Color toColor() const;
    // Grey colours get hue 0; black gets saturation 0.
    static HSBColor fromColor(graphics::Color color);
};

}  // namespace ui
