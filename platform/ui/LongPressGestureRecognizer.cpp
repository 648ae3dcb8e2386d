/*
 * Arms a one-shot timer on the main run loop once the required touches are down; until it fires,
 * moving too far, an extra finger or lifting fails the gesture, and afterwards moves and the final
 * lift drive Changed and Ended.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

namespace ui {

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    if (state() != GestureState::Possible) return;
    size_t down = activeTouches().size();
    if (down > size_t(touchesRequired_)) {
        setState(GestureState::Failed);
        return;
    }
    // With two touches required, the first one alone stops here; the start point and the timer
    // wait for the second.
    if (down < size_t(touchesRequired_)) return;
    start_ = locationIn(nullptr);
    if (timer_) timer_->invalidate();
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().after(minimumPressDuration_, [weak] {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
        // Checked again because the gesture may have failed, or the fingers lifted, while the
        // timer ran.
        if (self && self->state() == GestureState::Possible && self->hasTouchesDown())
            self->setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (state() == GestureState::Possible) {
        foundation::Point p = locationIn(nullptr);
        if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) setState(GestureState::Failed);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    // Lifting some of several fingers decides nothing; the last one does.
    if (hasTouchesDown()) return;
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void LongPressGestureRecognizer::reset() {
    GestureRecognizer::reset();
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace ui
