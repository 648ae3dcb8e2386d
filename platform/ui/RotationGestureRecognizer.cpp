/*
 * Measures the turn as the present finger angle minus the angle at the start, added to a base that
 * setRotation() can replace in mid-gesture.
 */
#include "platform/ui/RotationGestureRecognizer.h"

#include <cmath>
#include <numbers>

namespace ui {

void RotationGestureRecognizer::setRotation(double radians) {
    base_ = radians;
    rotation_ = radians;
    startAngle_ = fingerAngle();
}

void RotationGestureRecognizer::startMeasure() {
    startAngle_ = fingerAngle();
    base_ = rotation_ = velocity_ = 0;
    lastTime_ = now();
}

bool RotationGestureRecognizer::updateMeasure() {
    // Across the seam at pi, going from 3.1 to -3.1 gives -6.2, which wraps to about 0.08.
    double turn = fingerAngle() - startAngle_;
    while (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
    while (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
    double next = base_ + turn;
    double dt = now() - lastTime_;
    // Needs the old rotation_ and lastTime_, so it comes before their update.
    if (dt > 0) velocity_ = (next - rotation_) / dt;
    lastTime_ = now();
    rotation_ = next;
    return std::fabs(turn) >= threshold;
}

void RotationGestureRecognizer::reset() {
    TwoFingerGestureRecognizer::reset();
    startAngle_ = base_ = rotation_ = velocity_ = 0;
}

}  // namespace ui
