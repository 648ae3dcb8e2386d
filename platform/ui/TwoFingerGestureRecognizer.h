#pragma once
// The common part of pinch and rotation: two fingers down, a measure of
// them (distance or angle) taken when the second lands, Began once the
// measure has changed enough, Ended when a finger lifts.

#include "platform/ui/GestureRecognizer.h"

namespace ui {

class TwoFingerGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

protected:
    // The distance and the angle (radians) from the first finger to the second.
    double fingerDistance() const;
    double fingerAngle() const;
    bool tracking() const { return tracking_; }
    // Subclasses: start measuring; update and say whether the change so far
    // is enough to begin.
    virtual void startMeasure() = 0;
    virtual bool updateMeasure() = 0;

private:
    bool tracking_ = false;
};

}  // namespace ui
