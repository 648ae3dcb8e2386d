#pragma once
// What the tools sheet hands its owner: a tool screen, ready, to push onto
// the main navigation stack.

#include <memory>

namespace ui {
class ViewController;
}

namespace velta {

class QuickImageToolsDelegate {
public:
    virtual ~QuickImageToolsDelegate() = default;
    virtual void pushToViewController(const std::shared_ptr<ui::ViewController>& controller) = 0;
};

}  // namespace velta
