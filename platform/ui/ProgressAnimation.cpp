/*
 * Computes a moving value from the clock each time it is asked; the repeating timer only asks the
 * view to redraw and stores no progress.
 */
#include "platform/ui/ProgressAnimation.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace ui {

namespace {
double clockNow() { return foundation::RunLoop::main().now(); }
}  // namespace

ProgressAnimation::~ProgressAnimation() { stopTimer(); }

double ProgressAnimation::current() const {
    if (duration_ <= 0) return to_;
    double t = std::clamp((clockNow() - begin_) / duration_, 0.0, 1.0);
    // Halfway through the time, 1 - 0.5 * 0.5 gives 0.75 of the way.
    double eased = 1 - (1 - t) * (1 - t);  // ease out
    return from_ + (to_ - from_) * eased;
}

bool ProgressAnimation::isRunning() const { return duration_ > 0 && clockNow() < begin_ + duration_; }

void ProgressAnimation::animateTo(double value, double duration, const std::shared_ptr<View>& view) {
    if (duration <= 0) return jumpTo(value);
    // Taken before the fields below change, since current() reads them; a new animation thus
    // starts from the value on screen.
    from_ = current();
    to_ = value;
    begin_ = clockNow();
    duration_ = duration;
    stopTimer();
    // Held weakly so the timer doesn't keep the view alive; a vanished view stops it at the next
    // firing.
    std::weak_ptr<View> weak = view;
    double end = begin_ + duration;
    timer_ = foundation::RunLoop::main().schedule(kFrameInterval, true, [weak, end](foundation::Timer& timer) {
        auto v = weak.lock();
        if (v) v->setNeedsDisplay();
        if (!v || clockNow() >= end) timer.invalidate();
    });
    if (view) view->setNeedsDisplay();
}

void ProgressAnimation::jumpTo(double value) {
    stopTimer();
    from_ = to_ = value;
    duration_ = 0;
}

void ProgressAnimation::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

}  // namespace ui
