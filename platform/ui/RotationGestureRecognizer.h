#pragma once
// Two fingers turning: rotation in radians (clockwise positive on screen)
// since the second finger landed, plus the rotation last set.

#include "platform/ui/TwoFingerGestureRecognizer.h"

namespace ui {

class RotationGestureRecognizer : public TwoFingerGestureRecognizer {
public:
    using TwoFingerGestureRecognizer::TwoFingerGestureRecognizer;
    const char* className() const override { return "RotationGestureRecognizer"; }

    double rotation() const { return rotation_; }
    void setRotation(double radians);
    double velocity() const { return velocity_; }
    void reset() override;

    static constexpr double threshold = 0.03;  // radians turned to begin

protected:
    void startMeasure() override;
    bool updateMeasure() override;

private:
    double startAngle_ = 0;
    double base_ = 0;
    double rotation_ = 0;
    double velocity_ = 0;
    double lastTime_ = 0;
};

}  // namespace ui
