#pragma once
// Recognises `numberOfTapsRequired` taps of `numberOfTouchesRequired`
// fingers. Each tap must lift within `maximumTapDuration`, stay within
// `allowableMovement` points, and the next must start within
// `maximumTapInterval` seconds, or the gesture fails.

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    const char* className() const override { return "TapGestureRecognizer"; }

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int n) { tapsRequired_ = n < 1 ? 1 : n; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

    static constexpr double maximumTapInterval = 0.35;
    static constexpr double maximumTapDuration = 1.5;
    static constexpr double allowableMovement = 45;

    bool canBePreventedBy(const GestureRecognizer& other) const override;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void startTimer(double seconds);
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    size_t fingersThisTap_ = 0;
    foundation::Point firstLocation_;
    std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace ui
