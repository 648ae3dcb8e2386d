/*
 * Swaps the view that fills a header or footer, and drops both view and title before reuse.
 */
#include "platform/ui/TableHeaderFooterView.h"

namespace ui {

void TableHeaderFooterView::setContent(ViewPtr view) {
    if (content_) content_->removeFromSuperview();
    content_ = std::move(view);
    if (!content_) return;
    // Fills the bounds now; the mask keeps it filling them when they change.
    content_->setFrame({{0, 0}, bounds().size});
    content_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(content_);
}

void TableHeaderFooterView::prepareForReuse() {
    setContent(nullptr);
    title_.clear();
}

}  // namespace ui
