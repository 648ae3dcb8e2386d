/*
 * Converts between values and points on a track, and turns drags of the thumb into values. A drag
 * starts in beginTracking, which notes where the thumb was grabbed; follow then maps the finger to
 * a value through setValue, and valueChangedBy tells the listeners. Range and step changes also go
 * through setValue, so the current value is fitted again to the new limits.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Context.h"

namespace ui {

using foundation::Point;
using foundation::Rect;

SliderAppearance& Slider::appearance() {
    static SliderAppearance shared;
    return shared;
}

void Slider::setMinimumValue(double value) {
    if (!std::isfinite(value)) return;
    min_ = value;
    // The new limit wins and pushes the other along: a minimum of 5 on a 0 to 1 slider gives 5 to
    // 5, with the value at 5.
    max_ = std::max(max_, min_);
    setValue(value_);
}

void Slider::setMaximumValue(double value) {
    if (!std::isfinite(value)) return;
    max_ = value;
    min_ = std::min(min_, max_);
    setValue(value_);
}

void Slider::setStepValue(double step) {
    step_ = std::isfinite(step) && step > 0 ? step : 0;
    setValue(value_);
}

double Slider::clampedValue(double value) const {
    if (!std::isfinite(value)) return min_;
    value = std::clamp(value, min_, max_);
    // Steps count from the minimum, and rounding may overshoot the maximum: in 0 to 10 with step
    // 4, 10 rounds to 3 steps, or 12, and is cut back to 10.
    if (step_ > 0) value = std::min(max_, min_ + std::round((value - min_) / step_) * step_);
    return value;
}

void Slider::setValue(double value) {
    value_ = clampedValue(value);
    setNeedsDisplay();
}

// ---- Geometry: the track runs between the thumb's centre at either end.

double Slider::valueForPoint(Point p) const {
    Rect b = bounds();
    double r = thumbDiameter / 2;
    // The thumb's centre can't reach the ends, so the usable track is one diameter shorter: 128
    // wide with a 28 thumb leaves 100, and a point 64 from the left gives (64 - 14) / 100 = 0.5.
    // Without usable length the result is the minimum.
    double length = (vertical_ ? b.height() : b.width()) - thumbDiameter;
    double along = vertical_ ? b.maxY() - r - p.y : p.x - b.minX() - r;
    double fraction = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0;
    return min_ + fraction * (max_ - min_);
}

Point Slider::pointForValue(double value) const {
    Rect b = bounds();
    double r = thumbDiameter / 2;
    // An empty range puts the thumb at the minimum end instead of dividing by zero.
    double fraction = max_ > min_ ? (clampedValue(value) - min_) / (max_ - min_) : 0;
    if (vertical_) return {b.midX(), b.maxY() - r - fraction * (b.height() - thumbDiameter)};
    return {b.minX() + r + fraction * (b.width() - thumbDiameter), b.midY()};
}

Rect Slider::thumbRect() const {
    Point c = pointForValue(value_);
    return {c.x - thumbDiameter / 2, c.y - thumbDiameter / 2, thumbDiameter, thumbDiameter};
}

// ---- Tracking

bool Slider::beginTracking(const Touch& touch) {
    Point p = touch.locationIn(this);
    Rect t = thumbRect();
    const double slop = 10;
    // Only a touch on or within 10 points of the thumb starts a drag; one elsewhere on the track
    // is refused.
    if (p.x < t.minX() - slop || p.x > t.maxX() + slop || p.y < t.minY() - slop || p.y > t.maxY() + slop) return false;
    Point c = pointForValue(value_);
    // Taken off again in follow, so a thumb grabbed off centre doesn't jump to the finger.
    grabOffset_ = {p.x - c.x, p.y - c.y};
    if (continuous_) valueChangedBy(TouchPhase::Began);
    return true;
}

void Slider::follow(const Touch& touch) {
    Point p = touch.locationIn(this);
    setValue(valueForPoint({p.x - grabOffset_.x, p.y - grabOffset_.y}));
}

bool Slider::continueTracking(const Touch& touch) {
    double before = value_;
    follow(touch);
    // Compares the value after clamping and stepping, so a move within one step sends nothing.
    if (continuous_ && value_ != before) valueChangedBy(TouchPhase::Moved);
    return true;
}

void Slider::endTracking(const Touch& touch) {
    follow(touch);
    // Sent even when the value is unchanged or the slider isn't continuous, so listeners can rely
    // on it as the end of a drag.
    valueChangedBy(TouchPhase::Ended);
}

void Slider::cancelTracking() { valueChangedBy(TouchPhase::Cancelled); }

void Slider::valueChangedBy(TouchPhase phase) {
    // A listener may drop the last reference to the slider, and onValueChange is still read after
    // the actions are sent.
    auto keep = shared_from_this();
    setTrackingPhase(phase);
    sendActions(ValueChanged);
    if (onValueChange) onValueChange(value_, phase);
}

// ---- Drawing

void Slider::draw(graphics::Context& context, const Rect&) {
    Rect b = bounds();
    const double thickness = 2;
    Point lo = pointForValue(min_), hi = pointForValue(max_), at = pointForValue(value_);
    auto bar = [&](Point from, Point to) {
        // In a vertical track y falls as the value grows, hence the smaller y and the absolute
        // length.
        if (vertical_) return Rect{b.midX() - thickness / 2, std::min(from.y, to.y), thickness, std::fabs(to.y - from.y)};
        return Rect{std::min(from.x, to.x), b.midY() - thickness / 2, std::fabs(to.x - from.x), thickness};
    };
    context.setFillColor(maximumTrackTintColor);
    context.fillRect(bar(at, hi));
    context.setFillColor(minimumTrackTintColor);
    context.fillRect(bar(lo, at));
    Rect t = thumbRect();
    context.save();
    context.setShadow({0, 1}, 3, graphics::Color::rgba(0, 0, 0, 0.25));
    context.setFillColor(thumbTintColor);
    context.fillEllipse(t);
    context.restore();
}

}  // namespace ui
