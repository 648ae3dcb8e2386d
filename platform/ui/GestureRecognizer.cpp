/*
 * Keeps a recogniser's touches, location and targets, and leaves decisions about its state to the
 * arena. Touch calls update touches_ and lastLocation_; setState() passes a request to
 * GestureArena, which answers through forceState() and sendActions(). Touches that have ended stay
 * in touches_ until reset(), so code that needs the fingers still down goes through
 * activeTouches().
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureArena.h"
#include "platform/ui/View.h"

namespace ui {

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled && (state_ != GestureState::Possible || !touches_.empty() || waiting_)) {
        // The arena turns Failed into Cancelled for a running gesture, so its targets are told.
        // reset() then drops the touches even if fingers are still down.
        GestureArena::shared().requestState(*this, GestureState::Failed);
        reset();
    }
}

void GestureRecognizer::setState(GestureState state) { GestureArena::shared().requestState(*this, state); }

double GestureRecognizer::now() const { return foundation::RunLoop::main().now(); }

bool GestureRecognizer::hasTouchesDown() const {
    return std::any_of(touches_.begin(), touches_.end(), [](auto& t) {
        return t->phase() != TouchPhase::Ended && t->phase() != TouchPhase::Cancelled;
    });
}

TouchSet GestureRecognizer::activeTouches() const {
    TouchSet list;
    for (auto& t : touches_)
        if (t->phase() != TouchPhase::Ended && t->phase() != TouchPhase::Cancelled) list.push_back(t);
    return list;
}

foundation::Point GestureRecognizer::locationIn(const View* view) const {
    TouchSet list = activeTouches();
    foundation::Point sum;
    if (list.empty()) {
        // With no finger down, the last known place answers, so targets called on Ended can still
        // ask for it.
        sum = lastLocation_;
    } else {
        for (auto& t : list) {
            // Each touch adds its share of the mean: x 10 and 30 give 5 + 15 = 20.
            sum.x += t->windowLocation().x / list.size();
            sum.y += t->windowLocation().y / list.size();
        }
    }
    return view ? view->convertPointFrom(sum, nullptr) : sum;
}

foundation::Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const {
    TouchSet list = activeTouches();
    // An index past the last active touch gives the centroid.
    if (index >= list.size()) return locationIn(view);
    return list[index]->locationIn(view);
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    for (auto& t : touches)
        if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) touches_.push_back(t);
    lastLocation_ = locationIn(nullptr);
}

void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) { lastLocation_ = locationIn(nullptr); }

void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) {
    // The location stays where the fingers left.
    foundation::Point sum;
    for (auto& t : touches) {
        sum.x += t->windowLocation().x / touches.size();
        sum.y += t->windowLocation().y / touches.size();
    }
    // While another finger remains down, the stored location is left alone.
    if (activeTouches().empty() && !touches.empty()) lastLocation_ = sum;
}

void GestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    // Virtual, so a subclass's override runs first and may change the state tested below.
    touchesEnded(touches, event);
    if (state_ == GestureState::Began || state_ == GestureState::Changed)
        setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible)
        setState(GestureState::Failed);
}

// lastLocation_, the targets and the requirements survive a reset.
void GestureRecognizer::reset() {
    state_ = GestureState::Possible;
    waiting_ = false;
    touches_.clear();
}

void GestureRecognizer::sendActions() {
    // A target may drop the last owner of this recogniser or add targets, so both it and the list
    // are held for the loop. The recogniser must be owned by a shared_ptr.
    auto keep = shared_from_this();
    auto targets = targets_;
    for (auto& t : targets)
        if (t) t(*this);
}

}  // namespace ui
