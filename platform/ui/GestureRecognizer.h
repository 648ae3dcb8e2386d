#pragma once
// The base of the gesture recognisers: a state machine fed with the touches
// of the view it is attached to (and its subviews). Discrete gestures (tap,
// swipe) go Possible -> Ended; continuous ones (pan, pinch, rotation, long
// press) Possible -> Began -> Changed... -> Ended or Cancelled. Targets are
// called on Began, Changed, Ended and Cancelled.
//
// Competition between recognisers that share touches is settled by the
// GestureArena: only one recognises unless a delegate allows simultaneous
// recognition; requireToFail() holds a recogniser back until another fails.

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Touch.h"

namespace ui {

class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };
inline constexpr GestureState GestureRecognized = GestureState::Ended;

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addTarget(std::move(action)); }
    virtual ~GestureRecognizer() = default;

    GestureState state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    void addTarget(Action action) { targets_.push_back(std::move(action)); }

    bool isEnabled() const { return enabled_; }
    // Disabling cancels a running gesture.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    // This recogniser recognises only once `other` has failed.
    void requireToFail(const std::shared_ptr<GestureRecognizer>& other) { required_.push_back(other); }
    const std::vector<std::weak_ptr<GestureRecognizer>>& requiredToFail() const { return required_; }

    // The centroid of the touches in `view`'s coordinates (window for nullptr).
    foundation::Point locationIn(const View* view) const;
    foundation::Point locationOfTouch(size_t index, const View* view) const;
    size_t numberOfTouches() const { return activeTouches().size(); }
    virtual const char* className() const { return "GestureRecognizer"; }
    // Whether `other` recognising makes this one fail (when neither allows
    // simultaneous recognition). Taps waiting for more taps outlast shorter taps.
    virtual bool canBePreventedBy(const GestureRecognizer&) const { return true; }

    // ---- Fed by the window.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // Back to Possible with no touches (after a gesture ends or fails).
    virtual void reset();

    // ---- Used by the arena.
    void setView(const std::shared_ptr<View>& view) { view_ = view; }
    const TouchSet& touches() const { return touches_; }
    bool hasTouchesDown() const;
    void sendActions();
    void forceState(GestureState state) { state_ = state; }
    // A state change held back until the recognisers it requires have failed.
    bool isWaiting() const { return waiting_; }
    void setWaiting(bool waiting, GestureState pending = GestureState::Possible) {
        waiting_ = waiting;
        pendingState_ = pending;
    }
    GestureState pendingState() const { return pendingState_; }

protected:
    // Subclasses move the state machine with this; the arena may refuse.
    void setState(GestureState state);
    TouchSet activeTouches() const;
    double now() const;

private:
    GestureState state_ = GestureState::Possible;
    std::weak_ptr<View> view_;
    std::vector<Action> targets_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<GestureRecognizer>> required_;
    TouchSet touches_;
    foundation::Point lastLocation_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool waiting_ = false;
    GestureState pendingState_ = GestureState::Possible;
};

using GestureRecognizerPtr = std::shared_ptr<GestureRecognizer>;

}  // namespace ui
