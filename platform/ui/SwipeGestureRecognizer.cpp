/*
 * Judges a stroke once, at the first move that covers the minimum distance: it then either ends as
 * recognised or fails. Time is checked before distance, so a stroke that gets there too late
 * fails.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    if (activeTouches().size() > size_t(touchesRequired_)) {
        setState(GestureState::Failed);
        return;
    }
    // Each finger that lands restarts the distance and the clock, so a two-finger swipe is
    // measured from the second finger.
    start_ = locationIn(nullptr);
    startTime_ = now();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (state() != GestureState::Possible) return;
    foundation::Point p = locationIn(nullptr);
    double dx = p.x - start_.x, dy = p.y - start_.y;
    if (now() - startTime_ > maximumDuration) {
        setState(GestureState::Failed);
        return;
    }
    if (std::hypot(dx, dy) < minimumDistance) return;
    unsigned dir = std::fabs(dx) >= std::fabs(dy) ? (dx > 0 ? SwipeRight : SwipeLeft) : (dy > 0 ? SwipeDown : SwipeUp);
    // The smaller movement may be at most half the larger: 60 across allows 30 down, and 40 down
    // fails.
    bool straight = std::fabs(dx) >= std::fabs(dy) ? std::fabs(dy) <= std::fabs(dx) / 2 : std::fabs(dx) <= std::fabs(dy) / 2;
    if ((direction_ & dir) && straight && activeTouches().size() == size_t(touchesRequired_))
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    // All fingers lifted before the distance was covered.
    if (!hasTouchesDown() && state() == GestureState::Possible) setState(GestureState::Failed);
}

}  // namespace ui
