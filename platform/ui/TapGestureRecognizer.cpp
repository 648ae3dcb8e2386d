/*
 * Counts taps from touch events and ends the gesture when enough have been made with the right
 * number of fingers. One timer serves in turn as the limit on holding a tap and on the pause
 * before the next. Too many fingers, too much movement or a timeout fails the gesture, and reset
 * clears the counts.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace ui {

using foundation::Point;

// Replaces the running timer, so only the latest deadline counts. The weak pointer lets the
// recogniser be freed while the timer is pending.
void TapGestureRecognizer::startTimer(double seconds) {
    if (timer_) timer_->invalidate();
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().after(seconds, [weak] {
        auto self = weak.lock();
        if (self && self->state() == GestureState::Possible && !self->isWaiting())
            static_cast<TapGestureRecognizer*>(self.get())->setState(GestureState::Failed);
    });
}

// A tap recogniser needing fewer taps cannot prevent this one, so a single tap does not block a
// double tap.
bool TapGestureRecognizer::canBePreventedBy(const GestureRecognizer& other) const {
    auto tap = dynamic_cast<const TapGestureRecognizer*>(&other);
    return !(tap && tap->numberOfTapsRequired() < tapsRequired_);
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    // When all active touches have just arrived, a new tap begins. Only the first tap sets
    // firstLocation_, so later taps are measured from it.
    if (!hasTouchesDown() || activeTouches().size() == touches.size()) {
        // A new tap starts.
        if (taps_ == 0) firstLocation_ = locationIn(nullptr);
        fingersThisTap_ = 0;
    }
    fingersThisTap_ += touches.size();
    if (activeTouches().size() > size_t(touchesRequired_)) {
        setState(GestureState::Failed);
        return;
    }
    Point here = locationIn(nullptr);
    // Distance is in a straight line: 30 across and 40 down is 50, over the limit of 45.
    if (std::hypot(here.x - firstLocation_.x, here.y - firstLocation_.y) > allowableMovement) {
        setState(GestureState::Failed);
        return;
    }
    startTimer(maximumTapDuration);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    Point here = locationIn(nullptr);
    if (std::hypot(here.x - firstLocation_.x, here.y - firstLocation_.y) > allowableMovement)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    // The tap is judged only once the last finger has lifted.
    if (hasTouchesDown()) return;
    if (fingersThisTap_ != size_t(touchesRequired_)) {
        setState(GestureState::Failed);
        return;
    }
    ++taps_;
    if (taps_ >= tapsRequired_) {
        if (timer_) timer_->invalidate();
        setState(GestureState::Ended);
    } else {
        startTimer(maximumTapInterval);
    }
}

void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
    taps_ = 0;
    fingersThisTap_ = 0;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace ui
