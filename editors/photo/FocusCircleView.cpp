/*
 * Draws a circle outline that is kept as fractions of the view. setCircle stores centre and radius
 * and asks for a redraw, and draw converts them with circleRect at the current bounds, so the
 * circle follows a resized view.
 */
#include "editors/photo/FocusCircleView.h"

#include <cmath>

#include "platform/graphics/Context.h"

namespace velta {

FocusCircleView::FocusCircleView(foundation::Rect frame) : ui::View(frame) {
    setUserInteractionEnabled(false);
    setBackgroundColor(graphics::Color::clear());
}

foundation::Rect FocusCircleView::circleRect(foundation::Size bounds, foundation::Point center, double radius) {
    // For bounds of 300 x 400 the diagonal is 500, so a radius of 0.4 gives r = 100 and the centre
    // (0.5, 0.5) gives {50, 100, 200, 200}.
    double r = std::hypot(bounds.width, bounds.height) * radius * 0.5;
    return {center.x * bounds.width - r, center.y * bounds.height - r, 2 * r, 2 * r};
}

void FocusCircleView::setCircle(foundation::Point center, double radius) {
    center_ = center;
    radius_ = radius;
    setNeedsDisplay();
}

void FocusCircleView::draw(graphics::Context& context, const foundation::Rect&) {
    context.setStrokeColor(graphics::Color::black());
    context.setLineWidth(2);
    context.strokeEllipse(circleRect(bounds().size, center_, radius_));
}

}  // namespace velta
