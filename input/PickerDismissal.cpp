/*
 * Works out which controller was really presented for a picker and dismisses it, then either runs
 * a callback or puts another screen underneath. Both functions rely on presentedPicker and treat a
 * picker that is not presented as already gone.
 */
#include "input/PickerDismissal.h"

#include "platform/ui/NavigationController.h"

namespace velta {

namespace {

// The controller that was presented for the picker, or nullptr when it is
// not presented.
std::shared_ptr<ui::ViewController> presentedPicker(const std::shared_ptr<ui::ViewController>& picker) {
    std::shared_ptr<ui::ViewController> presented = picker;
    if (auto* navigation = picker ? picker->navigationController() : nullptr)
        presented = std::static_pointer_cast<ui::ViewController>(navigation->shared_from_this());
    return presented && presented->presentingViewController() ? presented : nullptr;
}

}  // namespace

void dismissMediaPicker(const std::shared_ptr<ui::ViewController>& picker, std::function<void()> then) {
    auto presented = presentedPicker(picker);
    if (!presented) {
        if (then) then();
        return;
    }
    presented->dismiss(true, [then] {
        if (then) then();
    });
}

void pushUnderMediaPicker(const std::shared_ptr<ui::ViewController>& picker, ui::NavigationController* navigation,
                          const std::shared_ptr<ui::ViewController>& screen) {
    auto presented = presentedPicker(picker);
    // The dismissal is not waited for, so the push follows at once.
    if (presented) presented->dismiss(true, nullptr);
    // Under a departing picker the push is not animated, as only the picker should be seen moving.
    if (navigation && screen) navigation->pushViewController(screen, !presented);
}

}  // namespace velta
