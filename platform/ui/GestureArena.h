#pragma once
// Settles which of the recognisers sharing the current touches may
// recognise: requirements to fail, delegate vetoes, simultaneous
// recognition, and cancelling the touches of views once a gesture is
// recognised. One arena serves the main thread.

#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"

namespace ui {

class GestureArena {
public:
    static GestureArena& shared();

    // A touch began: `recognizers` (from the hit view up) join the arena.
    void beginTouch(const TouchPtr& touch, const std::vector<GestureRecognizerPtr>& recognizers);
    // A recogniser asks to move to `state`; the arena applies, holds or refuses it.
    void requestState(GestureRecognizer& recognizer, GestureState state);
    // Resets finished recognisers whose touches are all up.
    void sweep();
    // Drops everything (tests, window teardown).
    void clear() { active_.clear(); }
    std::vector<GestureRecognizerPtr> active() const;

    static bool simultaneous(GestureRecognizer& a, GestureRecognizer& b);

private:
    void recognize(GestureRecognizer& recognizer, GestureState state);
    void fail(GestureRecognizer& recognizer);
    void releaseWaiters();
    bool isActive(const GestureRecognizer* recognizer) const;
    static void cancelViewTouches(GestureRecognizer& recognizer);

    std::vector<std::weak_ptr<GestureRecognizer>> active_;
};

}  // namespace ui
