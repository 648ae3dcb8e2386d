#pragma once
// Animating view properties on the run loop's clock. Changes made to frame,
// bounds, centre, transform, alpha and background colour inside
// `animations` move from their shown value to the new one over `duration`
// after `delay`; the properties hold the new values at once, and the
// completion runs on the run loop when the time is up (finished = false
// when a later animation of the same property took over).
//
// Repeat plays the change again and again: for ever, or as many times as
// setAnimationRepeatCount() asks inside the block (fractions allowed).
// Autoreverse plays each change forward and then back. Either way the
// property shows its end value once the last play is over; an animation
// that repeats for ever ends only when it is removed or replaced, and its
// completion then runs with finished = false.

#include <functional>

namespace ui {

enum AnimationOptions : unsigned {
    AnimationNone = 0,
    AllowUserInteraction = 1 << 1,
    BeginFromCurrentState = 1 << 2,  // always the case here
    Repeat = 1 << 3,
    Autoreverse = 1 << 4,
    CurveEaseInOut = 0 << 16,
    CurveEaseIn = 1 << 16,
    CurveEaseOut = 2 << 16,
    CurveLinear = 3 << 16,
    TransitionCrossDissolve = 5 << 20,
};

using Completion = std::function<void(bool finished)>;

void animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
             Completion completion = {});
void animate(double duration, const std::function<void()>& animations, Completion completion = {});

// A damped spring: damping ratio (1 = no overshoot) and initial velocity in
// whole changes per second. The end state is exact.
void animateSpring(double duration, double delay, double damping, double velocity, unsigned options,
                   const std::function<void()>& animations, Completion completion = {});

// Key frames: call addKeyframe() inside `animations`; start and duration are
// fractions of the whole duration.
void animateKeyframes(double duration, double delay, unsigned options, const std::function<void()>& animations,
                      Completion completion = {});
void addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& animations);

// Inside an animate() or animateSpring() block: how many times it plays
// (infinity: for ever). Without it the Repeat option repeats for ever.
// Key-frame animations play once.
void setAnimationRepeatCount(double count);

// Changes made here apply at once, even inside an animation block.
void performWithoutAnimation(const std::function<void()>& changes);

}  // namespace ui
