#pragma once
// Starts the app in a window the way the system launches it: the app
// delegate finishes launching (with the notification that started it, if
// any), the root navigation screen becomes the window's root, and the app
// becomes active. Shared by velta and the walk program.

#include <memory>

#include "platform/ui/Window.h"

namespace velta {

void launchApp(const std::shared_ptr<ui::Window>& window);

}  // namespace velta
