/*
 * Each real change marks the registered views and their superviews for layout; frames move only
 * when a layout pass runs.
 */
#include "platform/ui/LayoutConstant.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace ui {

void LayoutConstant::setConstant(double constant) {
    if (constant == constant_) return;
    constant_ = constant;
    invalidate();
}

void LayoutConstant::setMultiplier(double multiplier) {
    if (multiplier == multiplier_) return;
    multiplier_ = multiplier;
    invalidate();
}

void LayoutConstant::invalidate() {
    // Registrations are weak, so views that have died are dropped before the loop.
    std::erase_if(views_, [](auto& w) { return w.expired(); });
    for (auto& w : views_) {
        auto v = w.lock();
        if (View* s = v->superview()) s->setNeedsLayout();
        v->setNeedsLayout();
    }
}

}  // namespace ui
