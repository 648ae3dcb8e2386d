/*
 * Fills the tile with one white inner collection view driven by the tile's own layout object,
 * which already exists here because member initialisers run before the constructor body.
 */
#include "editors/collage/CollageCollectionViewCell.h"

#include "editors/collage/HorizontalViewCell.h"

namespace velta {

CollageCollectionViewCell::CollageCollectionViewCell(foundation::Rect frame) : CollectionViewCell(frame) {
    cvSub = std::make_shared<ui::CollectionView>(foundation::Rect{{0, 0}, frame.size}, layout);
    cvSub->setFrameRule([](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.height}; });
    cvSub->setBackgroundColor(graphics::Color::whiteColor());
    cvSub->registerCellClass<HorizontalViewCell>(kInnerCell);
    contentView()->addSubview(cvSub);
}

}  // namespace velta
