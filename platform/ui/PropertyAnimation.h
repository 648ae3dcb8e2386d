#pragma once
// One animated change of one view property: from, to, when, and on what
// curve. Views keep their running animations and show the value at the
// run loop's time; the property itself already holds the end value.

#include <functional>
#include <memory>
#include <variant>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/ui/TimingCurve.h"

namespace ui {

enum class AnimatedProperty { Center, Bounds, Transform, Alpha, BackgroundColor };

using AnimatedValue = std::variant<double, foundation::Point, foundation::Rect,
                                   foundation::AffineTransform, graphics::Color>;

// Shared by the animations one animate() call started: its completion, and
// how often it plays. One play runs from the start value to the end value
// over the duration; with `autoreverses` each play also runs back. After
// the last play the property shows its end value. A group that repeats
// for ever never finishes by itself: `onInterrupt` (its completion) runs
// on the run loop when it is stopped.
struct AnimationGroup {
    bool interrupted = false;
    double repeatCount = 1;  // plays; may be fractional; infinity for ever
    bool autoreverses = false;
    double requestedRepeatCount = 0;  // set by setAnimationRepeatCount() inside the block
    std::function<void()> onInterrupt;

    // Marks the group as cut short (a later animation took over or it was removed).
    void interrupt();
    bool repeatsForever() const;
    // How long changes of `duration` run with the plays (infinity when for ever).
    double activeDuration(double duration) const;
};

struct PropertyAnimation {
    AnimatedProperty property;
    AnimatedValue from, to;
    double begin = 0, duration = 0;
    TimingCurve curve;
    std::shared_ptr<AnimationGroup> group;

    // How long it runs with its repeats (infinity when for ever).
    double activeDuration() const;
    double end() const { return begin + activeDuration(); }
    AnimatedValue valueAt(double time) const;
};

// Interpolation between two values of the same kind (fraction may overshoot
// 0..1 for springs). Transforms interpolate scale, rotation and translation.
AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double fraction);

}  // namespace ui
