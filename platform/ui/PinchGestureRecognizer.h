#pragma once
// Two fingers moving apart or together: scale is the fingers' distance over
// their distance when the second landed (times the scale last set);
// velocity is in scale per second.

#include "platform/ui/TwoFingerGestureRecognizer.h"

namespace ui {

class PinchGestureRecognizer : public TwoFingerGestureRecognizer {
public:
    using TwoFingerGestureRecognizer::TwoFingerGestureRecognizer;
    const char* className() const override { return "PinchGestureRecognizer"; }

    double scale() const { return scale_; }
    // Rebases: from now on scale is `scale` times the change from here.
    void setScale(double scale);
    double velocity() const { return velocity_; }
    void reset() override;

    static constexpr double threshold = 0.05;  // change in scale to begin

protected:
    void startMeasure() override;
    bool updateMeasure() override;

private:
    double startDistance_ = 0;
    double base_ = 1;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

}  // namespace ui
