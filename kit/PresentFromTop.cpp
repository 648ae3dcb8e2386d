#include "kit/PresentFromTop.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

// The controller present() uses when asked at `c`: for "over current
// context" the nearest one that defines a context, else the root of the
// containment chain.
ui::ViewController* presentationContext(ui::ViewController* c, ui::ModalPresentationStyle style) {
    if (style == ui::ModalPresentationStyle::OverCurrentContext)
        for (ui::ViewController* x = c; x; x = x->parent())
            if (x->definesPresentationContext()) return x;
    while (c->parent()) c = c->parent();
    return c;
}

bool inWindow(ui::ViewController* c) { return c && c->isViewLoaded() && c->view()->window(); }

// The top-most presenter from `from`, or from the key window's root when
// the caller's screens are not on show. Null when neither is.
ui::ViewController* presenterFor(ui::ViewController* from, ui::ModalPresentationStyle style) {
    ui::ViewController* top = topMostPresenter(from, style);
    if (inWindow(top)) return top;
    if (auto* window = ui::Window::keyWindow()) top = topMostPresenter(window->rootViewController().get(), style);
    return inWindow(top) ? top : nullptr;
}

void presentWhenFree(const std::weak_ptr<ui::ViewController>& from, const std::shared_ptr<ui::ViewController>& controller,
                     bool animated, int retriesLeft) {
    auto caller = from.lock();
    auto* top = presenterFor(caller.get(), controller->modalPresentationStyle());
    if (!top) {
        foundation::logf("No screen is on show to present %s from", controller->className());
        return;
    }
    if (top->presentedViewController() && retriesLeft > 0) {
        // Only a presentation on its way out is left on top: wait for it.
        foundation::RunLoop::main().after(kPresentRetryInterval, [from, controller, animated, retriesLeft] {
            presentWhenFree(from, controller, animated, retriesLeft - 1);
        });
        return;
    }
    top->present(controller, animated);
}

}  // namespace

ui::ViewController* topMostPresenter(ui::ViewController* from, ui::ModalPresentationStyle style) {
    if (!from) return nullptr;
    ui::ViewController* context = presentationContext(from, style);
    // A screen on its way out presents nothing: start from what it uncovers.
    while (context->isBeingDismissed() && context->presentingViewController())
        context = presentationContext(context->presentingViewController(), style);
    for (;;) {
        const auto& presented = context->presentedViewController();
        if (!presented || presented->isBeingDismissed()) return context;
        context = presentationContext(presented.get(), style);
    }
}

bool presentFromTop(const std::shared_ptr<ui::ViewController>& from,
                    const std::shared_ptr<ui::ViewController>& controller, bool animated) {
    if (!controller) return false;
    if (!presenterFor(from.get(), controller->modalPresentationStyle())) {
        foundation::logf("No screen is on show to present %s from", controller->className());
        return false;
    }
    presentWhenFree(from, controller, animated, kPresentRetries);
    return true;
}

}  // namespace velta
