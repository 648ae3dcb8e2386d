/*
 * Stacks the views of one collection item and keeps its selection visible. The constructor adds a
 * content view that resizes with the cell, and background views are later inserted beneath it
 * through fill(). prepareForReuse() clears both states through the virtual setters, so subclass
 * overrides run on reuse too.
 */
#include "platform/ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(foundation::Rect frame) : CollectionReusableView(frame) {
    contentView_ = std::make_shared<View>(foundation::Rect{{0, 0}, frame.size});
    contentView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(contentView_);
}

void CollectionViewCell::fill(const ViewPtr& view, size_t index) {
    view->setFrame({{0, 0}, bounds().size});
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    insertSubview(view, index);
}

void CollectionViewCell::setBackgroundView(ViewPtr view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) fill(backgroundView_, 0);
}

void CollectionViewCell::setSelectedBackgroundView(ViewPtr view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (!selectedBackgroundView_) return;
    // With a plain background at index 0 this view goes to index 1, above that background and
    // still below the content.
    fill(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    selectedBackgroundView_->setHidden(!selected_);
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!selected);
}

void CollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}

}  // namespace ui
