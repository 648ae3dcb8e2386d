#pragma once
// How an animation's progress follows time: the standard ease curves and a
// damped spring. progress(0) is 0 and progress(1) is exactly 1.

namespace ui {

struct TimingCurve {
    enum class Kind { Linear, EaseIn, EaseOut, EaseInOut, Spring };
    Kind kind = Kind::EaseInOut;
    double damping = 1;          // spring: damping ratio (0 < d; 1 = no overshoot)
    double initialVelocity = 0;  // spring: in units of the whole change per second-of-duration

    static TimingCurve linear() { return {Kind::Linear}; }
    static TimingCurve spring(double damping, double velocity) { return {Kind::Spring, damping, velocity}; }

    // Progress at `t` in 0..1 (the fraction of the duration gone by).
    double progress(double t) const;
};

}  // namespace ui
