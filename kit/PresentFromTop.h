#pragma once
// Presents a sheet so that it always shows: from the controller at the top
// of the presentations that start at the caller's screen, not from the
// caller itself, which may already be presenting another screen (and would
// then present nothing). While the top-most presentation is still being
// dismissed the sheet waits for it to go, on the run loop, and then
// presents from the screen left on top. A caller whose screen is not in a
// window presents from the top of the key window instead.

#include <memory>

#include "platform/ui/ViewController.h"

namespace velta {

// How often, and how long at most, a sheet waits for a dismissal to end.
inline constexpr double kPresentRetryInterval = 0.05;
inline constexpr int kPresentRetries = 40;

// The controller that would present a controller of `style` when asked at
// `from`, followed through every presentation on top of it. Null for null.
ui::ViewController* topMostPresenter(ui::ViewController* from, ui::ModalPresentationStyle style);

// Presents `controller` from topMostPresenter(from). False when there is no
// screen at all to present from (logged); true when presented now or once a
// running dismissal has ended.
bool presentFromTop(const std::shared_ptr<ui::ViewController>& from,
                    const std::shared_ptr<ui::ViewController>& controller, bool animated);

}  // namespace velta
