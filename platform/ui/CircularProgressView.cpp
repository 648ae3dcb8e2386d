/*
 * Draws a ring with an arc for the progress and, if asked, the value as text in the middle.
 * setValue() turns a value into a fraction of maxValue for setProgress(), and both arc and text
 * read presentationProgress(), so they stay in step.
 */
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
    // The finite check comes first because std::clamp hands NaN through.
    progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0;
    if (animated) progress_.animateTo(progress, kAnimationDuration, shared_from_this());
    else progress_.jumpTo(progress);
    setNeedsDisplay();
}

void CircularProgressView::setValue(double value, bool animated) {
    // With maxValue 200 a value of 50 becomes 0.25; a maxValue of 0 or less gives 0 rather than a
    // division by zero.
    setProgress(maxValue > 0 && std::isfinite(maxValue) ? value / maxValue : 0, animated);
}

std::string CircularProgressView::valueText() const {
    double shown = presentationProgress() * (std::isfinite(maxValue) ? std::max(maxValue, 0.0) : 0);
    return std::to_string(std::llround(shown)) + unitString;
}

void CircularProgressView::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    Point c{b.midX(), b.midY()};
    double track = std::max(0.0, trackLineWidth.value_or(lineWidth));
    // A stroke straddles its path, so half the thicker one comes off: a 100 point square with a
    // widest line of 10 gives 50 - 5 = 45.
    double radius = std::min(b.width(), b.height()) / 2 - std::max(lineWidth, track) / 2;
    if (radius <= 0) return;
    if (track > 0) {
        context.setLineWidth(track);
        context.setStrokeColor(trackColor);
        context.strokeEllipse({c.x - radius, c.y - radius, 2 * radius, 2 * radius});
    }
    double shown = presentationProgress();
    if (shown > 0 && lineWidth > 0) {
        // startRotation counts in turns: 0 starts a quarter turn before angle 0, and 0.25 starts
        // at angle 0.
        const double start = -std::numbers::pi / 2 + (std::isfinite(startRotation) ? startRotation : 0) * 2 * std::numbers::pi;
        graphics::Path arc;
        arc.addArc(c, radius, start, start + shown * 2 * std::numbers::pi, true);
        context.setLineWidth(lineWidth);
        context.setLineCap(graphics::LineCap::Round);
        context.setStrokeColor(progressColor);
        context.strokePath(arc);
    }
    if (showsText) {
        graphics::ParagraphStyle style;
        style.alignment = graphics::TextAlignment::Center;
        double size = valueFontSize && *valueFontSize > 0 ? *valueFontSize : radius * 0.5;
        graphics::AttributedString text(valueText(),
                                        graphics::TextAttributes(graphics::Font::boldSystemFont(size), textColor),
                                        style);
        graphics::TextDrawOptions options;
        options.centreVertically = true;
        graphics::TextRenderer::draw(context, text, b, options);
    }
}

}  // namespace ui
