/*
 * Keeps at most one current toast in a state shared by the whole process, an overlay and the timer
 * that hides it. Showing and dismissing go through the main thread, while the visibility and text
 * queries read the state directly. Hiding leaves the overlay in the state, so visibility is judged
 * from the overlay itself.
 */
#include "platform/ui/Toast.h"

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

struct ToastState {
    std::shared_ptr<Overlay> overlay;
    std::shared_ptr<foundation::Timer> timer;
};

ToastState& toastState() {
    static ToastState s;
    return s;
}

void hideNow() {
    auto& s = toastState();
    if (s.timer) s.timer->invalidate();
    s.timer.reset();
    if (s.overlay) s.overlay->hide();
}

}  // namespace

void Toast::show(const std::string& text, double duration, bool blocksTouches) {
    foundation::performOnMain([text, duration, blocksTouches] {
        Window* window = Window::keyWindow();
        if (!window) return;
        auto& s = toastState();
        // Must run before the overlay is replaced, since it stops and hides whatever the state
        // holds.
        hideNow();
        s.overlay = std::make_shared<Overlay>(OverlayPlacement::Bottom);
        s.overlay->setText(text);
        s.overlay->setBlocksTouches(blocksTouches);
        s.overlay->showIn(*window);
        std::weak_ptr<Overlay> shown = s.overlay;
        s.timer = foundation::RunLoop::main().after(std::max(duration, 0.0), [shown] {
            // The comparison keeps a late timer from hiding a newer toast.
            if (auto o = shown.lock(); o && o == toastState().overlay) hideNow();
        });
    });
}

void Toast::dismiss() { foundation::performOnMain(hideNow); }

bool Toast::isVisible() {
    auto& o = toastState().overlay;
    return o && o->superview() && !o->isLeaving();
}

std::string Toast::text() { return isVisible() ? toastState().overlay->text() : std::string(); }

}  // namespace ui
