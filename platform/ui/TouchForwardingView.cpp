/*
 * Hits that pass the view's own checks go straight to the receiver, bypassing its subviews.
 */
#include "platform/ui/TouchForwardingView.h"

namespace ui {

ViewPtr TouchForwardingView::hitTest(foundation::Point point, const Event* event) {
    if (isHidden() || !isUserInteractionEnabled() || !pointInside(point, event)) return nullptr;
    return receiver_.lock();
}

}  // namespace ui
