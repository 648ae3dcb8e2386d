/*
 * Turns animation blocks into transactions and schedules their completions on the main run loop.
 * run() opens a transaction, lets Animator::record() execute the block and gather the views it
 * touched, then uses finishAt() to clear the finished animations and report back. Key-frame
 * animations run their block once to collect the frames and then record each frame as its own
 * transaction. All transactions of one animation share an AnimationGroup, which carries the repeat
 * settings and whether it was interrupted.
 */
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

struct Keyframe {
    double start, duration;
    std::function<void()> changes;
};

// A stack, so that addKeyframe() reaches the innermost key-frame animation when they are nested.
// The pointers refer to locals of animateKeyframes(), which takes its own off after running the
// block.
std::vector<std::vector<Keyframe>*>& keyframeCollectors() {
    static std::vector<std::vector<Keyframe>*> collectors;
    return collectors;
}

TimingCurve curveFor(unsigned options) {
    // The curve is a number in bits 16 to 19, not a flag: CurveEaseOut is 2 << 16 and arrives here
    // as 2. Zero, the ease-in-out default, falls through to the last case.
    switch ((options >> 16) & 0xF) {
        case 1: return {TimingCurve::Kind::EaseIn};
        case 2: return {TimingCurve::Kind::EaseOut};
        case 3: return {TimingCurve::Kind::Linear};
        default: return {TimingCurve::Kind::EaseInOut};
    }
}

// Ends the transaction's animations and calls the completion at `end`.
void finishAt(double delayFromNow, std::vector<std::weak_ptr<View>> views, std::shared_ptr<AnimationGroup> group,
              Completion completion) {
    auto& loop = foundation::RunLoop::main();
    // Views are held weakly, so a pending completion does not keep a removed view alive. The group
    // is shared because `interrupted` must be read when the time is up, not now.
    loop.after(delayFromNow, [views = std::move(views), group, completion = std::move(completion)] {
        double now = foundation::RunLoop::main().now();
        for (auto& w : views)
            if (auto v = w.lock()) {
                v->removeFinishedAnimations(now);
                v->setNeedsDisplay();
            }
        if (completion) completion(!group->interrupted);
    });
}

// The plays the options and the block asked for.
void applyRepeat(AnimationGroup& group, unsigned options) {
    double asked = group.requestedRepeatCount;
    // A count requested in the block wins over the Repeat option, and works without it.
    if (asked > 0) group.repeatCount = asked;
    else if (options & Repeat) group.repeatCount = std::numeric_limits<double>::infinity();
    group.autoreverses = (options & Autoreverse) != 0;
}

void run(double duration, double delay, unsigned options, TimingCurve curve, const std::function<void()>& animations,
         Completion completion) {
    auto& loop = foundation::RunLoop::main();
    duration = std::max(duration, 0.0);
    delay = std::max(delay, 0.0);
    auto group = std::make_shared<AnimationGroup>();
    if (duration <= 0) {
        // Nothing to see move: the changes apply now, the completion follows
        // after the delay like any other.
        if (animations) Animator::withoutAnimation(animations);
        finishAt(delay, {}, group, std::move(completion));
        return;
    }
    Animator::Transaction tx{loop.now() + delay, duration, curve, group, {}};
    auto views = Animator::record(tx, animations);
    // Has to follow record(), since the block may call setAnimationRepeatCount() while it runs.
    applyRepeat(*group, options);
    if (group->repeatsForever() && !views.empty()) {
        // Ends only when stopped: then the completion hears it was cut short.
        group->onInterrupt = [completion = std::move(completion)] {
            if (completion) completion(false);
        };
        return;
    }
    // (A block that changed nothing finishes after one play.)
    double active = views.empty() ? duration : group->activeDuration(duration);
    finishAt(delay + active, std::move(views), group, std::move(completion));
}

}  // namespace

void animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
             Completion completion) {
    run(duration, delay, options, curveFor(options), animations, std::move(completion));
}

void animate(double duration, const std::function<void()>& animations, Completion completion) {
    run(duration, 0, 0, curveFor(0), animations, std::move(completion));
}

void animateSpring(double duration, double delay, double damping, double velocity, unsigned options,
                   const std::function<void()>& animations, Completion completion) {
    // Converts velocity from changes per second to changes per duration: 2 per second over 0.5
    // seconds becomes 1.
    run(duration, delay, options, TimingCurve::spring(damping, velocity * std::max(duration, 0.0)), animations,
        std::move(completion));
}

void setAnimationRepeatCount(double count) {
    Animator::Transaction* tx = Animator::current();
    // Ignored outside an animation block, and for zero, negative or NaN counts.
    if (tx && tx->group && count > 0 && !std::isnan(count)) tx->group->requestedRepeatCount = count;
}

void animateKeyframes(double duration, double delay, unsigned, const std::function<void()>& animations,
                      Completion completion) {
    auto& loop = foundation::RunLoop::main();
    duration = std::max(duration, 0.0);
    delay = std::max(delay, 0.0);
    std::vector<Keyframe> frames;
    keyframeCollectors().push_back(&frames);
    auto group = std::make_shared<AnimationGroup>();
    double begin = loop.now() + delay;
    // Changes made outside any key frame span the whole duration.
    Animator::Transaction whole{begin, duration, TimingCurve::linear(), group, {}};
    // Running the block applies its direct changes and fills `frames`; the changes inside the
    // frames have not run yet.
    auto views = Animator::record(whole, animations);
    keyframeCollectors().pop_back();
    // Frames are applied in order of time rather than of the calls; equal starts keep their call
    // order.
    std::stable_sort(frames.begin(), frames.end(), [](auto& a, auto& b) { return a.start < b.start; });
    for (auto& f : frames) {
        // A frame cannot run past the end: start 0.75 with length 0.5 is cut to 0.25, which in a
        // 2-second animation means from 1.5 to 2 seconds.
        double start = std::clamp(f.start, 0.0, 1.0), length = std::clamp(f.duration, 0.0, 1.0 - start);
        Animator::Transaction tx{begin + start * duration, length * duration, TimingCurve::linear(), group, {}};
        if (tx.duration <= 0) tx.duration = 1e-9;  // an instant step at its start
        auto more = Animator::record(tx, f.changes);
        views.insert(views.end(), more.begin(), more.end());
    }
    finishAt(delay + duration, std::move(views), group, std::move(completion));
}

void addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& animations) {
    auto& collectors = keyframeCollectors();
    if (collectors.empty()) {
        // Outside a key-frame animation the changes simply apply.
        if (animations) animations();
        return;
    }
    collectors.back()->push_back({relativeStart, relativeDuration, animations});
}

void performWithoutAnimation(const std::function<void()>& changes) { Animator::withoutAnimation(changes); }

}  // namespace ui
