#pragma once
// Two small layer helpers that screens of every subsystem use to outline
// and round their views.

#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

namespace velta {

// The view's border in `color`, `width` points wide (0: no border).
void applyLayerBorder(ui::View& view, graphics::Color color, double width);
// The view's corners rounded by `radius`; the view clips to its bounds.
void applyLayerCornerRadius(ui::View& view, double radius);

}  // namespace velta
