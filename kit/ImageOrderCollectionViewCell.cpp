#include "kit/ImageOrderCollectionViewCell.h"

#include "kit/CellOutlet.h"

namespace velta {

ImageOrderCollectionViewCell::ImageOrderCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    auto whole = [](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.height}; };
    imgBg = makeCellOutlet<ui::ImageView>(*contentView(), whole);
    imgBg->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgBg->setClipsToBounds(true);
    imgView = makeCellOutlet<ui::ImageView>(*contentView(), whole);
    imgView->setContentMode(ui::ContentMode::ScaleAspectFit);
    btnDelete = makeCellOutlet<ui::Button>(*contentView(), [](foundation::Size s) {
        return foundation::Rect{s.width - kBadgeSide, 0, kBadgeSide, kBadgeSide};
    });
    btnDelete->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.6));
    btnDelete->setTitle("x");
    btnDelete->setCornerRadius(kBadgeSide / 2);
    btnDelete->setClipsToBounds(true);
}

}  // namespace velta
