/*
 * Builds the brush cell's two outlets, adding the picture after the background so that it draws on
 * top, both sized by one rule.
 */
#include "kit/BrushCollectionViewCell.h"

#include "kit/CellOutlet.h"

namespace velta {

BrushCollectionViewCell::BrushCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    auto fill = [](foundation::Size size) { return foundation::Rect{0, 0, size.width, size.height}; };
    viewBackground = makeCellOutlet<ui::View>(*contentView(), fill);
    imageMain = makeCellOutlet<ui::ImageView>(*contentView(), fill);
}

}  // namespace velta
