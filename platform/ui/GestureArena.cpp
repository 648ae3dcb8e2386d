/*
 * Decides which recognisers may change state while they share touches. beginTouch() enters them in
 * active_, and their later state changes arrive through requestState(), which sends a start to
 * recognize(), a failure to fail() and applies the rest directly. recognize() and fail() call each
 * other, since a start makes rivals fail and a failure can release a recogniser that was waiting.
 * sweep() then resets the finished ones and takes them out. The list holds weak pointers, so the
 * arena keeps no recogniser alive between calls.
 */
#include "platform/ui/GestureArena.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

GestureArena& GestureArena::shared() {
    static GestureArena arena;
    return arena;
}

std::vector<GestureRecognizerPtr> GestureArena::active() const {
    std::vector<GestureRecognizerPtr> list;
    for (auto& w : active_)
        if (auto r = w.lock()) list.push_back(r);
    return list;
}

bool GestureArena::isActive(const GestureRecognizer* recognizer) const {
    return std::any_of(active_.begin(), active_.end(), [&](auto& w) { return w.lock().get() == recognizer; });
}

// Either delegate's consent is enough; each is asked with its own recogniser first.
bool GestureArena::simultaneous(GestureRecognizer& a, GestureRecognizer& b) {
    auto da = a.delegate();
    auto db = b.delegate();
    return (da && da->shouldRecognizeSimultaneously(a, b)) || (db && db->shouldRecognizeSimultaneously(b, a));
}

void GestureArena::beginTouch(const TouchPtr& touch, const std::vector<GestureRecognizerPtr>& recognizers) {
    // A sequence is new when no recogniser in the arena has a finger down. Another finger added to
    // a running gesture therefore makes nobody fail.
    bool newSequence = std::none_of(active_.begin(), active_.end(), [](auto& w) {
        auto r = w.lock();
        return r && r->hasTouchesDown();
    });
    if (newSequence) {
        // Recognisers left waiting for more touches elsewhere fail now.
        for (auto& r : active()) {
            bool continues = std::find(recognizers.begin(), recognizers.end(), r) != recognizers.end();
            if (!continues && r->state() == GestureState::Possible) fail(*r);
        }
        sweep();
    }
    for (auto& r : recognizers) {
        if (!r->isEnabled()) continue;
        auto d = r->delegate();
        if (d && !d->shouldReceiveTouch(*r, *touch)) continue;
        touch->addRecognizer(r);
        // A second finger reaches a recogniser already in the arena, which must stay listed once.
        if (!isActive(r.get())) active_.push_back(r);
    }
}

void GestureArena::requestState(GestureRecognizer& r, GestureState state) {
    GestureState from = r.state();
    // A repeated state is ignored, except Changed, which calls the targets on each update.
    if (from == state && state != GestureState::Changed) return;
    bool starting = from == GestureState::Possible &&
                    (state == GestureState::Began || state == GestureState::Ended);
    if (starting) {
        recognize(r, state);
    } else if (state == GestureState::Failed) {
        fail(r);
    } else {
        // A recogniser that has lost stays so until reset() returns it to Possible.
        if (from == GestureState::Failed || from == GestureState::Cancelled) return;
        r.forceState(state);
        r.sendActions();
    }
    sweep();
}

void GestureArena::recognize(GestureRecognizer& r, GestureState state) {
    // Held back while a recogniser it requires to fail may still succeed.
    for (auto& w : r.requiredToFail()) {
        auto dep = w.lock();
        // A requirement that is gone or not in the arena holds nothing back.
        if (!dep || !isActive(dep.get())) continue;
        GestureState s = dep->state();
        if (s == GestureState::Possible) {
            // The state stays Possible; the wanted one is stored for releaseWaiters() to retry.
            r.setWaiting(true, state);
            return;
        }
        if (s == GestureState::Began || s == GestureState::Changed || s == GestureState::Ended) {
            fail(r);
            return;
        }
    }
    r.setWaiting(false);
    if (auto d = r.delegate(); d && !d->gestureRecognizerShouldBegin(r)) {
        fail(r);
        return;
    }
    // A snapshot of strong pointers, which keeps the rivals alive while the calls below run
    // delegates and targets.
    auto others = active();
    for (auto& o : others) {
        if (o.get() == &r) continue;
        GestureState s = o->state();
        bool running = s == GestureState::Began || s == GestureState::Changed;
        // A gesture already running wins over a newcomer.
        if (running && !simultaneous(r, *o)) {
            fail(r);
            return;
        }
    }
    // Set before the rivals fail: fail() retries waiting recognisers, and those that require this
    // one must find it recognised, not Possible.
    r.forceState(state);
    // Those that cannot run alongside lose; those waiting for this one lose.
    for (auto& o : others) {
        if (o.get() == &r || o->state() != GestureState::Possible) continue;
        bool waitsForMe = std::any_of(o->requiredToFail().begin(), o->requiredToFail().end(),
                                      [&](auto& w) { return w.lock().get() == &r; });
        // A recogniser that requires this one to fail loses even if simultaneous recognition is
        // allowed.
        if (waitsForMe || (!simultaneous(r, *o) && o->canBePreventedBy(r)))
            fail(*o);
    }
    // Views lose their touches before the targets hear of the gesture.
    if (r.cancelsTouchesInView()) cancelViewTouches(r);
    r.sendActions();
}

void GestureArena::fail(GestureRecognizer& r) {
    GestureState s = r.state();
    if (s == GestureState::Failed) return;
    // A running gesture has already called its targets, so it ends as Cancelled and tells them.
    // One still Possible fails silently.
    if (s == GestureState::Began || s == GestureState::Changed) {
        r.forceState(GestureState::Cancelled);
        r.sendActions();
    } else if (s == GestureState::Possible) {
        // Cleared before releaseWaiters(), which would otherwise try to start this recogniser
        // again.
        r.setWaiting(false);
        r.forceState(GestureState::Failed);
    }
    releaseWaiters();
}

void GestureArena::releaseWaiters() {
    for (auto& o : active()) {
        if (!o->isWaiting()) continue;
        bool allFailed = std::all_of(o->requiredToFail().begin(), o->requiredToFail().end(), [&](auto& w) {
            auto dep = w.lock();
            return !dep || !isActive(dep.get()) || dep->state() == GestureState::Failed ||
                   dep->state() == GestureState::Cancelled;
        });
        // A tap held back with pending Ended, for example, is recognised here once the double tap
        // it requires has failed.
        if (allFailed) recognize(*o, o->pendingState());
    }
}

void GestureArena::cancelViewTouches(GestureRecognizer& r) {
    Event event{foundation::RunLoop::main().now(), {}};
    for (auto& t : r.touches()) {
        // When two recognisers share a touch, its view is told of the cancellation once.
        if (t->isCancelledForView()) continue;
        // Touches that ended in an earlier delivery are over for their view;
        // one ending now has not reached its view yet.
        auto v = t->view();
        Window* w = v ? v->window() : nullptr;
        if (!w) continue;
        const TouchSet& down = w->touchesDown();
        if (std::find(down.begin(), down.end(), t) == down.end()) continue;
        t->setCancelledForView();
        v->touchesCancelled({t}, event);
    }
}

void GestureArena::sweep() {
    std::erase_if(active_, [](auto& w) { return w.expired(); });
    for (auto& r : active()) {
        GestureState s = r->state();
        bool finished = s == GestureState::Ended || s == GestureState::Cancelled || s == GestureState::Failed;
        // A finished recogniser stays listed while a finger is down, so it cannot start again with
        // the same touches.
        if (finished && !r->hasTouchesDown() && !r->isWaiting()) {
            r->reset();
            std::erase_if(active_, [&](auto& w) { return w.lock() == r; });
        }
    }
}

}  // namespace ui
