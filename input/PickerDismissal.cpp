#include "input/PickerDismissal.h"

#include "platform/ui/NavigationController.h"

namespace velta {

void dismissMediaPicker(const std::shared_ptr<ui::ViewController>& picker, std::function<void()> then) {
    std::shared_ptr<ui::ViewController> presented = picker;
    if (auto* navigation = picker ? picker->navigationController() : nullptr)
        presented = std::static_pointer_cast<ui::ViewController>(navigation->shared_from_this());
    if (!presented || !presented->presentingViewController()) {
        if (then) then();
        return;
    }
    presented->dismiss(true, [then] {
        if (then) then();
    });
}

}  // namespace velta
