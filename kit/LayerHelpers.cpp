/*
 * Sets a view's border or corner radius directly; rounding also turns on clipping, so content is
 * cut at the curve.
 */
#include "kit/LayerHelpers.h"

namespace velta {

void applyLayerBorder(ui::View& view, graphics::Color color, double width) {
    view.setBorderColor(color);
    view.setBorderWidth(width);
}

void applyLayerCornerRadius(ui::View& view, double radius) {
    view.setCornerRadius(radius);
    view.setClipsToBounds(true);
}

}  // namespace velta
