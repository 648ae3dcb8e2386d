/*
 * Shows one inset picture and takes a late one only if its load ticket is still current.
 */
#include "kit/StickerGridCell.h"

namespace velta {

StickerGridCell::StickerGridCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    imageVwBg = std::make_shared<ui::ImageView>();
    imageVwBg->setFrameRule([](foundation::Size s) { return foundation::Rect{4, 4, s.width - 8, s.height - 8}; });
    contentView()->addSubview(imageVwBg);
}

bool StickerGridCell::finishLoad(uint64_t ticket, graphics::ImagePtr image) {
    // If beginLoad gave 1 and then 2 on reuse, a picture with ticket 1 changes nothing.
    if (ticket != loadTicket_) return false;
    imageVwBg->setImage(std::move(image));
    return true;
}

}  // namespace velta
