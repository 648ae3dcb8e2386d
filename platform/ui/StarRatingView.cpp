/*
 * Lays out a centred row of equal square stars, and uses that same layout both to draw the rating
 * and to read it from a touch. Touches pass through follow, which sets the value and, in
 * continuous mode, reports a change. The setters keep at least one star and hold the minimum and
 * the value within the range.
 */
#include "platform/ui/StarRatingView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/Context.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

void StarRatingView::setMaximumValue(int stars) {
    max_ = std::max(stars, 1);
    min_ = std::min(min_, double(max_));
    setValue(value_);
}

void StarRatingView::setMinimumValue(double value) {
    if (!std::isfinite(value)) return;
    min_ = std::clamp(value, 0.0, double(max_));
    setValue(value_);
}

void StarRatingView::setValue(double value) {
    value_ = std::isfinite(value) ? std::clamp(value, min_, double(max_)) : min_;
    setNeedsDisplay();
}

Rect StarRatingView::starFrame(int index) const {
    Rect b = bounds();
    // The tighter of height and width decides: five stars in 220 by 44 with spacing 5 get (220 -
    // 20) / 5 = 40 points each.
    double side = std::min(b.height(), (b.width() - spacing * (max_ - 1)) / max_);
    double total = side * max_ + spacing * (max_ - 1);
    double x = b.midX() - total / 2 + index * (side + spacing);
    return {x, b.midY() - side / 2, side, side};
}

double StarRatingView::valueForX(double x) const {
    Rect first = starFrame(0);
    double step = first.width() + spacing;
    double offset = x - first.minX();
    int i = std::clamp(int(std::floor(offset / step)), 0, max_ - 1);
    // With 40 point stars and spacing 5, an offset of 100 is star 2 at (100 - 90) / 40 = 0.25,
    // giving 3 whole, 2.5 in halves or 2.25 exact. A touch in the gap after a star counts as its
    // full width.
    double f = std::clamp((offset - i * step) / first.width(), 0.0, 1.0);
    double v = i + 1;
    if (allowsHalfStars) v = accurateHalfStars ? i + f : i + (f > 0.5 ? 1.0 : 0.5);
    // Left of the first star means zero, which the clamp below raises to the minimum.
    if (offset < 0) v = 0;
    return std::clamp(v, min_, double(max_));
}

void StarRatingView::follow(const Touch& touch, bool send) {
    double before = value_;
    setValue(valueForX(touch.locationIn(this).x));
    if (send && value_ != before) sendActions(ValueChanged);
}

bool StarRatingView::beginTracking(const Touch& touch) {
    follow(touch, continuous);
    return true;
}

bool StarRatingView::continueTracking(const Touch& touch) {
    follow(touch, continuous);
    return true;
}

void StarRatingView::endTracking(const Touch& touch) {
    follow(touch, continuous);
    // The one send of a non-continuous drag, made even if the rating ended where it began.
    if (!continuous) sendActions(ValueChanged);
}

namespace {

graphics::Path starPath(const Rect& r) {
    graphics::Path p;
    Point c{r.midX(), r.midY()};
    double outer = r.width() / 2, inner = outer * 0.4;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting at the top, alternate between the outer and inner
        // radius.
        double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        double radius = i % 2 == 0 ? outer : inner;
        Point q{c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius};
        if (i == 0) p.moveTo(q); else p.lineTo(q);
    }
    p.close();
    return p;
}

}  // namespace

void StarRatingView::draw(graphics::Context& context, const Rect&) {
    for (int i = 0; i < max_; ++i) {
        Rect f = starFrame(i);
        graphics::Path star = starPath(f);
        context.setFillColor(emptyStarColor);
        context.fillPath(star);
        // The share of this star to fill: a value of 2.5 gives 1, 1, 0.5, 0, 0.
        double filled = std::clamp(value_ - i, 0.0, 1.0);
        if (filled <= 0) continue;
        context.save();
        // The clip cuts the full star at the filled width; without the restore it would also cut
        // the stars that follow.
        context.clipToRect({f.minX(), f.minY(), f.width() * filled, f.height()});
        context.setFillColor(tintColor);
        context.fillPath(star);
        context.restore();
    }
}

}  // namespace ui
