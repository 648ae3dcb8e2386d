/*
 * Builds the page's grid once, filling the cell, with a flow layout of its own and no content yet.
 */
#include "kit/StickerPageCell.h"

#include "kit/StickerGridCell.h"

namespace velta {

StickerPageCell::StickerPageCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    layout = std::make_shared<ui::FlowLayout>();
    layout->setSectionInset({16, 16, 120, 16});
    cvSub = std::make_shared<ui::CollectionView>(foundation::Rect{}, layout);
    cvSub->setFrameRule([](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.height}; });
    cvSub->setBackgroundColor(graphics::Color::clear());
    // The grid's cells have to be asked for under this same name to come out as StickerGridCell.
    cvSub->registerCellClass<StickerGridCell>("cell");
    contentView()->addSubview(cvSub);
}

}  // namespace velta
