/*
 * Stacks a square picture, centred across the tile, above a name strip of fixed height, both
 * framed by functions of the tile's size.
 */
#include "editors/video/VideoRatioCollectionViewCell.h"

#include <algorithm>

#include "kit/CellOutlet.h"

namespace velta {

VideoRatioCollectionViewCell::VideoRatioCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    imgRatio = makeCellOutlet<ui::ImageView>(*contentView(), [](foundation::Size s) {
        // A 100 by 140 tile gives min(100, 100), a side of 100; a tile shorter than the name gives
        // 0 instead of a negative size.
        const double side = std::max(0.0, std::min(s.width, s.height - kNameHeight));
        return foundation::Rect{(s.width - side) / 2, 0, side, side};
    });
    imgRatio->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgRatio->setClipsToBounds(true);
    lblName = makeCellOutlet<ui::Label>(*contentView(), [](foundation::Size s) {
        return foundation::Rect{0, std::max(0.0, s.height - kNameHeight), s.width, kNameHeight};
    });
    lblName->setTextAlignment(graphics::TextAlignment::Center);
    // Long names ("2:3 (Pinterest)") shrink rather than cut on narrow tiles.
    lblName->setAdjustsFontSizeToFitWidth(true);
    lblName->setMinimumScaleFactor(0.6);
}

}  // namespace velta
