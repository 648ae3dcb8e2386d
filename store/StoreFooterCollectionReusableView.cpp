/*
 * Builds the footer around one page control, whose frame rule stretches it over whatever size the
 * footer has.
 */
#include "store/StoreFooterCollectionReusableView.h"

namespace velta {

StoreFooterCollectionReusableView::StoreFooterCollectionReusableView(foundation::Rect frame)
    : CollectionReusableView(frame) {
    pc = std::make_shared<ui::PageControl>();
    pc->setFrameRule([](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.height}; });
    addSubview(pc);
}

}  // namespace velta
