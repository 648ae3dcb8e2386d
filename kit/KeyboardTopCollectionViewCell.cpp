/*
 * Creates the cell's three outlets on its content view, background first and text last, and gives
 * each the same rule for its frame: the whole of the size it is handed, starting at the origin.
 */
#include "kit/KeyboardTopCollectionViewCell.h"

#include "kit/CellOutlet.h"

namespace velta {

KeyboardTopCollectionViewCell::KeyboardTopCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    auto whole = [](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.height}; };
    imageVwBg = makeCellOutlet<ui::ImageView>(*contentView(), whole);
    imageVwBg->setContentMode(ui::ContentMode::ScaleAspectFill);
    selectedView = makeCellOutlet<ui::ImageView>(*contentView(), whole, /*hidden=*/true);
    selectedView->setContentMode(ui::ContentMode::ScaleToFill);
    textLabel = makeCellOutlet<ui::Label>(*contentView(), whole);
    textLabel->setTextAlignment(graphics::TextAlignment::Center);
    contentView()->setNeedsLayout();
}

}  // namespace velta
