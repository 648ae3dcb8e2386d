#include "platform/ui/CircularProgressView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/graphics/Context.h"
#include "platform/graphics/TextRenderer.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

void CircularProgressView::setProgress(double progress, bool animated) {
    progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0;
    if (animated) progress_.animateTo(progress, kAnimationDuration, shared_from_this());
    else progress_.jumpTo(progress);
    setNeedsDisplay();
}

void CircularProgressView::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    Point c{b.midX(), b.midY()};
    double radius = std::min(b.width(), b.height()) / 2 - lineWidth / 2;
    if (radius <= 0) return;
    context.setLineWidth(lineWidth);
    context.setStrokeColor(trackColor);
    context.strokeEllipse({c.x - radius, c.y - radius, 2 * radius, 2 * radius});
    double shown = presentationProgress();
    if (shown > 0) {
        const double top = -std::numbers::pi / 2;
        graphics::Path arc;
        arc.addArc(c, radius, top, top + shown * 2 * std::numbers::pi, true);
        context.setLineCap(graphics::LineCap::Round);
        context.setStrokeColor(progressColor);
        context.strokePath(arc);
    }
    if (showsText) {
        graphics::ParagraphStyle style;
        style.alignment = graphics::TextAlignment::Center;
        graphics::AttributedString text(std::to_string(int(std::lround(shown * 100))) + "%",
                                        graphics::TextAttributes(graphics::Font::boldSystemFont(radius * 0.5), textColor),
                                        style);
        graphics::TextDrawOptions options;
        options.centreVertically = true;
        graphics::TextRenderer::draw(context, text, b, options);
    }
}

}  // namespace ui
