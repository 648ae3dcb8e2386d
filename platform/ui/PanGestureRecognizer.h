#pragma once
// Begins once the fingers have moved `hysteresis` points; translation is
// measured from where the fingers went down, in a view's coordinates, and
// setTranslation() rebases it. Velocity is over the last tenth of a second.

#include <deque>
#include <limits>

#include "platform/ui/GestureRecognizer.h"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    const char* className() const override { return "PanGestureRecognizer"; }

    int minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(int n) { minTouches_ = n < 1 ? 1 : n; }
    int maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(int n) { maxTouches_ = n; }

    // In `view`'s coordinates (window coordinates for nullptr).
    foundation::Point translationIn(const View* view) const;
    void setTranslation(foundation::Point translation, const View* view);
    // Points per second in `view`'s coordinates.
    foundation::Point velocityIn(const View* view) const;

    static constexpr double hysteresis = 10;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    foundation::Point toView(foundation::Point windowVector, const View* view) const;
    int minTouches_ = 1;
    int maxTouches_ = std::numeric_limits<int>::max();
    foundation::Point start_;        // window
    foundation::Point base_;         // window-space translation carried over
    size_t touchCount_ = 0;
    struct Sample { double time; foundation::Point location; };
    std::deque<Sample> samples_;
};

}  // namespace ui
