#pragma once
// One animated change of one view property: from, to, when, and on what
// curve. Views keep their running animations and show the value at the
// run loop's time; the property itself already holds the end value.

#include <memory>
#include <variant>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/ui/TimingCurve.h"

namespace ui {

enum class AnimatedProperty { Center, Bounds, Transform, Alpha, BackgroundColor };

using AnimatedValue = std::variant<double, foundation::Point, foundation::Rect,
                                   foundation::AffineTransform, graphics::Color>;

// Shared by the animations one animate() call started (its completion).
struct AnimationGroup {
    bool interrupted = false;
};

struct PropertyAnimation {
    AnimatedProperty property;
    AnimatedValue from, to;
    double begin = 0, duration = 0;
    TimingCurve curve;
    std::shared_ptr<AnimationGroup> group;

    double end() const { return begin + duration; }
    AnimatedValue valueAt(double time) const;
};

// Interpolation between two values of the same kind (fraction may overshoot
// 0..1 for springs). Transforms interpolate scale, rotation and translation.
AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double fraction);

}  // namespace ui
