/*
 * Drives a gesture's states from the number of active fingers, leaving the measure itself to
 * subclasses. The second finger starts the measure, moves update it until it is large enough to
 * begin, and dropping below two fingers ends it. Each handler calls the base class first and then
 * counts the active touches.
 */
#include "platform/ui/TwoFingerGestureRecognizer.h"

#include <cmath>

namespace ui {

double TwoFingerGestureRecognizer::fingerDistance() const {
    TouchSet t = activeTouches();
    if (t.size() < 2) return 0;
    auto a = t[0]->windowLocation(), b = t[1]->windowLocation();
    return std::hypot(b.x - a.x, b.y - a.y);
}

double TwoFingerGestureRecognizer::fingerAngle() const {
    TouchSet t = activeTouches();
    if (t.size() < 2) return 0;
    auto a = t[0]->windowLocation(), b = t[1]->windowLocation();
    return std::atan2(b.y - a.y, b.x - a.x);
}

void TwoFingerGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    size_t n = activeTouches().size();
    if (n > 2) {
        // An extra finger rules the gesture out only before it has begun; one under way carries
        // on.
        if (state() == GestureState::Possible) setState(GestureState::Failed);
        return;
    }
    if (n == 2 && !tracking_) {
        tracking_ = true;
        startMeasure();
    }
}

void TwoFingerGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (!tracking_ || activeTouches().size() < 2) return;
    // Updated on each two-finger move, even after the gesture has begun, so the subclass's measure
    // stays current.
    bool enough = updateMeasure();
    if (state() == GestureState::Possible) {
        if (enough) setState(GestureState::Began);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void TwoFingerGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (activeTouches().size() >= 2) return;
    // Clearing this lets a finger that lands again start a fresh measure while the gesture is
    // still possible.
    tracking_ = false;
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible && !hasTouchesDown())
        setState(GestureState::Failed);
}

void TwoFingerGestureRecognizer::reset() {
    GestureRecognizer::reset();
    tracking_ = false;
}

}  // namespace ui
