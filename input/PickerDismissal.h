#pragma once
// How a receiver of the media picker's answers puts the picker away: the
// picker's navigation controller (the picker itself without one) is
// dismissed, animated, and `then` runs once it is gone. A picker that is
// absent or not presented runs `then` at once.
//
// pushUnderMediaPicker hands the picked media's screen over: the picker
// starts to slide away and the screen goes onto `navigation` under it at
// once, so the screen beneath never shows in between (a sheet the screen
// presents as it appears shows once the picker has gone). Without a
// presented picker the screen is pushed, animated.

#include <functional>
#include <memory>

namespace ui {
class NavigationController;
class ViewController;
}

namespace velta {

void dismissMediaPicker(const std::shared_ptr<ui::ViewController>& picker, std::function<void()> then);
void pushUnderMediaPicker(const std::shared_ptr<ui::ViewController>& picker, ui::NavigationController* navigation,
                          const std::shared_ptr<ui::ViewController>& screen);

}  // namespace velta
