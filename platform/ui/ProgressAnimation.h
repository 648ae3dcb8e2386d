#pragma once
// A number that moves to a new value over a duration on the run loop's
// clock (ease out), asking its view to redraw on every frame meanwhile.
// Progress bars, rings and switch knobs draw current().

#include <memory>

#include "platform/foundation/RunLoop.h"

namespace ui {

class View;

class ProgressAnimation {
public:
    explicit ProgressAnimation(double value = 0) : from_(value), to_(value) {}
    ~ProgressAnimation();
    ProgressAnimation(const ProgressAnimation&) = delete;
    ProgressAnimation& operator=(const ProgressAnimation&) = delete;

    // The value it ends at.
    double target() const { return to_; }
    // The value shown now.
    double current() const;
    bool isRunning() const;
    // Moves to `value` from what shows now; `view` redraws meanwhile.
    void animateTo(double value, double duration, const std::shared_ptr<View>& view);
    void jumpTo(double value);

    static constexpr double kFrameInterval = 1.0 / 60;

private:
    void stopTimer();
    double from_, to_;
    double begin_ = 0, duration_ = 0;
    std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace ui
