/*
 * Stacks two views that follow the cell's size, the selection frame first so that it lies under
 * the picture.
 */
#include "kit/StickerCategoryCell.h"

namespace velta {

StickerCategoryCell::StickerCategoryCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    viewImageSelected = std::make_shared<ui::View>();
    viewImageSelected->setFrameRule([](foundation::Size s) { return foundation::Rect{2, 2, s.width - 4, s.height - 4}; });
    contentView()->addSubview(viewImageSelected);
    imageVw = std::make_shared<ui::ImageView>();
    imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    // An inset of 6 against the frame's 2 leaves a rim of 4 around the picture: a cell 60 wide
    // gives 56 and 48.
    imageVw->setFrameRule([](foundation::Size s) { return foundation::Rect{6, 6, s.width - 12, s.height - 12}; });
    contentView()->addSubview(imageVw);
}

}  // namespace velta
