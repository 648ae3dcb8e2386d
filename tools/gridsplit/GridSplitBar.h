#pragma once
// The title-bar buttons of the grid split's screens.

#include <functional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"

namespace velta::gridsplit {

inline constexpr double kBarHeight = 44;

// A title button sending `action`, its title in `color`.
ui::ButtonPtr barButton(const std::string& title, foundation::Rect frame, std::function<void()> action,
                        graphics::Color color = graphics::Color::whiteColor());

}  // namespace velta::gridsplit
