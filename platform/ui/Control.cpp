/*
 * Follows one touch at a time and turns it into control events for the registered actions.
 * touchesBegan() records the touch's identifier, and the later handlers ignore touches with
 * another one. Each handler updates the tracking state and highlight before it calls
 * sendActions(), so actions see the new state. The subclass hooks run before the event of the same
 * step, so a ValueChanged sent from beginTracking() arrives ahead of TouchDown.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace ui {

using foundation::Point;

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        // Cleared directly rather than through setHighlighted(), so stateDidChange() runs once for
        // both bits.
        highlighted_ = false;
        // Forgets the touch, so the rest of its moves and its end are ignored; neither
        // cancelTracking() nor TouchCancel follows.
        stopTracking();
    }
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    stateDidChange();
}

unsigned Control::state() const {
    unsigned s = StateNormal;
    if (highlighted_) s |= StateHighlighted;
    if (!enabled_) s |= StateDisabled;
    if (selected_) s |= StateSelected;
    return s;
}

Control::TargetId Control::addTarget(unsigned events, Action action) {
    TargetId id = nextId_++;
    // An empty action or mask is not stored but still uses up an id, and removing that id does
    // nothing.
    if (action && events) targets_.push_back({id, events, std::move(action)});
    return id;
}

void Control::removeTarget(TargetId id) {
    std::erase_if(targets_, [&](const Target& t) { return t.id == id; });
}

unsigned Control::allControlEvents() const {
    unsigned all = 0;
    for (auto& t : targets_) all |= t.events;
    return all;
}

void Control::sendActions(unsigned events) {
    // Requires the control to be owned by a shared_ptr, so this cannot be called from a
    // constructor.
    auto keep = shared_from_this();  // an action may drop the last owner
    // Goes from the lowest bit up and stops when the shift overflows to 0. For TouchDown with
    // TouchDownRepeat, every TouchDown action runs before the first repeat action.
    for (unsigned bit = 1; bit != 0; bit <<= 1) {
        if (!(events & bit)) continue;
        // Actions may add or remove targets, which would invalidate iteration over the live list.
        // The copy is taken anew for each bit.
        auto snapshot = targets_;
        for (auto& t : snapshot) {
            if (!(t.events & bit)) continue;
            // Skips an action that an earlier one in this round has removed.
            bool stillThere = std::any_of(targets_.begin(), targets_.end(), [&](auto& c) { return c.id == t.id; });
            if (stillThere) t.action(*this, static_cast<ControlEvent>(bit));
        }
    }
}

ViewPtr Control::hitTest(Point point, const Event* event) {
    if (!enabled_) {
        // A disabled control lets touches fall through to what lies behind it
        // only where it has no enabled subviews; it never takes them itself.
        ViewPtr hit = View::hitTest(point, event);
        return hit.get() == this ? nullptr : hit;
    }
    return View::hitTest(point, event);
}

bool Control::insideWithSlop(const Touch& touch) const {
    Point p = touch.locationIn(this);
    auto b = bounds();
    // With a width of 100 and the default slop of 70, x counts as inside from -70 up to but not
    // including 170.
    return p.x >= b.minX() - touchSlop && p.x < b.maxX() + touchSlop && p.y >= b.minY() - touchSlop &&
           p.y < b.maxY() + touchSlop;
}

void Control::stopTracking() {
    tracking_ = false;
    touchInside_ = false;
    trackedTouch_ = -1;
}

void Control::touchesBegan(const TouchSet& touches, const Event&) {
    if (!enabled_ || tracking_ || touches.empty()) return;
    const Touch& t = *touches.front();
    trackedTouch_ = t.identifier();
    trackingPhase_ = TouchPhase::Began;
    touchInside_ = true;
    tracking_ = beginTracking(t);
    setHighlighted(true);
    unsigned events = TouchDown;
    if (t.tapCount() > 1) events |= TouchDownRepeat;
    sendActions(events);
    if (!tracking_) trackedTouch_ = -1;
}

void Control::touchesMoved(const TouchSet& touches, const Event&) {
    if (!tracking_) return;
    for (auto& t : touches) {
        if (t->identifier() != trackedTouch_) continue;
        trackingPhase_ = TouchPhase::Moved;
        bool wasInside = touchInside_;
        touchInside_ = insideWithSlop(*t);
        setHighlighted(touchInside_);
        unsigned events = touchInside_ ? TouchDragInside : TouchDragOutside;
        if (touchInside_ && !wasInside) events |= TouchDragEnter;
        if (!touchInside_ && wasInside) events |= TouchDragExit;
        // The identifier is kept here, so when the finger lifts touchesEnded() still clears the
        // highlight and sends the up event, but without endTracking(). The drag event of this move
        // is not sent.
        if (!continueTracking(*t)) {
            tracking_ = false;
            return;
        }
        sendActions(events);
    }
}

void Control::touchesEnded(const TouchSet& touches, const Event&) {
    for (auto& t : touches) {
        if (t->identifier() != trackedTouch_) continue;
        trackingPhase_ = TouchPhase::Ended;
        bool wasTracking = tracking_;
        touchInside_ = insideWithSlop(*t);
        if (wasTracking) endTracking(*t);
        // Saved because stopTracking() resets touchInside_. It is read after endTracking(), which
        // may run subclass code and actions.
        bool inside = touchInside_;
        stopTracking();
        setHighlighted(false);
        sendActions(inside ? TouchUpInside : TouchUpOutside);
    }
}

void Control::touchesCancelled(const TouchSet& touches, const Event&) {
    for (auto& t : touches) {
        if (t->identifier() != trackedTouch_) continue;
        trackingPhase_ = TouchPhase::Cancelled;
        cancelTracking();
        stopTracking();
        setHighlighted(false);
        sendActions(TouchCancel);
    }
}

}  // namespace ui
