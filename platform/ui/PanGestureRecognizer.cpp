/*
 * Turns finger movement into a translation and a velocity, both kept in window space and converted
 * to a view's coordinates when asked for. The translation is base_ plus the distance from start_
 * to the present location, so any change in the set of fingers moves both together and leaves the
 * sum unbroken. Moves feed samples_, from which the velocity is worked out, and drive the state
 * from Possible through Began to Changed.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/View.h"

namespace ui {

using foundation::Point;

// Converts a vector, not a point: subtracting the converted origin cancels the view's position and
// leaves just its scaling or turning.
Point PanGestureRecognizer::toView(Point v, const View* view) const {
    if (!view) return v;
    Point a = view->convertPointFrom({0, 0}, nullptr), b = view->convertPointFrom(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}

Point PanGestureRecognizer::translationIn(const View* view) const {
    Point here = locationIn(nullptr);
    return toView({base_.x + here.x - start_.x, base_.y + here.y - start_.y}, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    Point w = translation;
    if (view) {
        Point a = view->convertPointTo({0, 0}, nullptr), b = view->convertPointTo(translation, nullptr);
        w = {b.x - a.x, b.y - a.y};
    }
    // base_ takes the new translation and start_ the present location, so translationIn() returns
    // this value until the fingers move.
    base_ = w;
    start_ = locationIn(nullptr);
}

Point PanGestureRecognizer::velocityIn(const View* view) const {
    // Two samples at different times are needed; otherwise the velocity is zero.
    if (samples_.size() < 2) return {};
    const Sample& a = samples_.front();
    const Sample& b = samples_.back();
    double dt = b.time - a.time;
    if (dt <= 0) return {};
    return toView({(b.location.x - a.location.x) / dt, (b.location.y - a.location.y) / dt}, view);
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    // Must be read before the base class takes in the new touches, because locationIn() may then
    // shift.
    Point before = translationIn(nullptr);
    bool first = touchCount_ == 0;
    GestureRecognizer::touchesBegan(touches, event);
    touchCount_ = activeTouches().size();
    if (first) {
        start_ = locationIn(nullptr);
        base_ = {};
    } else {
        // A finger joining a pan that has moved 30 points carries the 30 over in base_ and
        // measures on from the new location.
        base_ = before;
        start_ = locationIn(nullptr);
    }
    if (int(touchCount_) > maxTouches_) {
        if (state() == GestureState::Possible) setState(GestureState::Failed);
    }
    // Samples from before the new finger would count a shift of location as speed.
    samples_.clear();
    samples_.push_back({now(), locationIn(nullptr)});
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    Point here = locationIn(nullptr);
    // The trim below keeps at least two samples, however far apart, so velocityIn() still has a
    // pair.
    samples_.push_back({now(), here});
    while (samples_.size() > 2 && samples_.back().time - samples_.front().time > 0.1) samples_.pop_front();
    if (state() == GestureState::Possible) {
        if (int(touchCount_) < minTouches_) return;
        Point t = translationIn(nullptr);
        // A move of (6, 8) has length 10 and is just enough to begin. The distance already covered
        // stays in the translation.
        if (std::hypot(t.x, t.y) >= hysteresis) setState(GestureState::Began);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    Point before = translationIn(nullptr);
    GestureRecognizer::touchesEnded(touches, event);
    touchCount_ = activeTouches().size();
    if (touchCount_ > 0) {
        // Fingers remain, so the translation is carried over as in touchesBegan(); the pan ends
        // early if too few are left.
        base_ = before;
        start_ = locationIn(nullptr);
        if (int(touchCount_) < minTouches_ && (state() == GestureState::Began || state() == GestureState::Changed))
            setState(GestureState::Ended);
        return;
    }
    // The last fingers lifted: locationIn() keeps where they left, and so
    // does the translation.
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        setState(GestureState::Failed);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    touchCount_ = 0;
    base_ = {};
    start_ = {};
    samples_.clear();
}

}  // namespace ui
