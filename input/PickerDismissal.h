#pragma once
// How a receiver of the media picker's answers puts the picker away: the
// picker's navigation controller (the picker itself without one) is
// dismissed, animated, and `then` runs once it is gone. A picker that is
// absent or not presented runs `then` at once.

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

namespace velta {

void dismissMediaPicker(const std::shared_ptr<ui::ViewController>& picker, std::function<void()> then);

}  // namespace velta
