#pragma once
// The base of the controls: enabled / selected / highlighted state, touch
// tracking that turns raw touches into control events, and a list of
// target-actions per event.
//
// Tracking: a touch that begins inside highlights the control and sends
// TouchDown; moves send TouchDragInside / TouchDragOutside (with
// TouchDragEnter / TouchDragExit when it crosses the edge, the highlight
// following); the end sends TouchUpInside or TouchUpOutside, a cancel
// TouchCancel. Subclasses refine tracking through the *Tracking hooks and
// send ValueChanged and the editing events themselves. A disabled control
// takes no touches.

#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

enum ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    PrimaryActionTriggered = 1u << 13,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x0FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};

// Bits of a control's state; lookups per state (titles, images) use them.
enum ControlState : unsigned {
    StateNormal = 0,
    StateHighlighted = 1u << 0,
    StateDisabled = 1u << 1,
    StateSelected = 1u << 2,
};

class Control : public View {
public:
    // `sender` is the control; `event` the single event being sent.
    using Action = std::function<void(Control& sender, ControlEvent event)>;
    using TargetId = int;

    explicit Control(foundation::Rect frame = {}) : View(frame) {}
    const char* className() const override { return "Control"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    // The phase of the touch behind the event being sent (Began for events
    // sent outside touch handling).
    TouchPhase trackingPhase() const { return trackingPhase_; }

    // Adds an action for every event in `events`; the id removes it again.
    TargetId addTarget(unsigned events, Action action);
    void removeTarget(TargetId id);
    void removeAllTargets() { targets_.clear(); }
    // The events that have at least one action.
    unsigned allControlEvents() const;
    // Calls the actions registered for each event in `events`, in the order
    // they were added (actions added meanwhile first hear the next send).
    void sendActions(unsigned events);

    // How far outside the bounds a dragging touch still counts as inside.
    double touchSlop = 70;

    ViewPtr hitTest(foundation::Point point, const Event* event = nullptr) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Return false from begin/continue to stop tracking the touch.
    virtual bool beginTracking(const Touch&) { return true; }
    virtual bool continueTracking(const Touch&) { return true; }
    virtual void endTracking(const Touch&) {}
    virtual void cancelTracking() {}
    // Called when the state bits change (redraw by default).
    virtual void stateDidChange() { setNeedsDisplay(); }
    void setTrackingPhase(TouchPhase phase) { trackingPhase_ = phase; }

private:
    struct Target {
        TargetId id;
        unsigned events;
        Action action;
    };
    bool insideWithSlop(const Touch& touch) const;
    void stopTracking();

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    TouchPhase trackingPhase_ = TouchPhase::Began;
    int trackedTouch_ = -1;
    TargetId nextId_ = 1;
    std::vector<Target> targets_;
};

using ControlPtr = std::shared_ptr<Control>;

}  // namespace ui
