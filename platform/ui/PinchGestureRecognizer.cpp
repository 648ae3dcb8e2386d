/*
 * Measures a pinch as a ratio of finger distances, restarted by startMeasure() and brought up to
 * date by updateMeasure(), which reports whether the scale is at least the threshold away from 1.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace ui {

void PinchGestureRecognizer::setScale(double scale) {
    base_ = scale;
    scale_ = scale;
    startDistance_ = fingerDistance();
}

void PinchGestureRecognizer::startMeasure() {
    startDistance_ = fingerDistance();
    base_ = 1;
    scale_ = 1;
    velocity_ = 0;
    lastTime_ = now();
}

bool PinchGestureRecognizer::updateMeasure() {
    // Without a usable starting distance the present one becomes the start, avoiding a division by
    // zero.
    if (startDistance_ <= 0) {
        startDistance_ = fingerDistance();
        return false;
    }
    // After setScale(2) at distance 100, a distance of 150 gives 2 * 150 / 100 = 3.
    double next = base_ * fingerDistance() / startDistance_;
    double dt = now() - lastTime_;
    if (dt > 0) velocity_ = (next - scale_) / dt;
    lastTime_ = now();
    scale_ = next;
    return std::fabs(scale_ - 1) >= threshold;
}

void PinchGestureRecognizer::reset() {
    TwoFingerGestureRecognizer::reset();
    startDistance_ = 0;
    base_ = scale_ = 1;
    velocity_ = 0;
}

}  // namespace ui
