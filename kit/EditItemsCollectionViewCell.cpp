#include "kit/EditItemsCollectionViewCell.h"

#include "kit/CellOutlet.h"

namespace velta {

foundation::Rect EditItemsCollectionViewCell::iconBackRect(foundation::Size size) {
    double side = std::max(0.0, std::min(size.width, size.height - kTitleHeight - kSubtitleHeight));
    return {(size.width - side) / 2, 0, side, side};
}

EditItemsCollectionViewCell::EditItemsCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    viewImageSuper = makeCellOutlet<ui::View>(*contentView(), [](foundation::Size s) { return iconBackRect(s); });
    viewImageSuper->setCornerRadius(8);

    imageVw = makeCellOutlet<ui::ImageView>(*contentView(), [](foundation::Size s) {
        auto r = iconBackRect(s);
        double inset = r.size.width / 5;
        return foundation::Rect{r.origin.x + inset, r.origin.y + inset, r.size.width - 2 * inset,
                                r.size.height - 2 * inset};
    });
    imageVw->setContentMode(ui::ContentMode::ScaleAspectFit);

    dotNew = makeCellOutlet<ui::ImageView>(
        *contentView(),
        [](foundation::Size s) {
            auto r = iconBackRect(s);
            return foundation::Rect{r.origin.x + r.size.width - kBadgeSide, r.origin.y, kBadgeSide, kBadgeSide};
        },
        /*hidden=*/true);
    dotNew->setContentMode(ui::ContentMode::ScaleAspectFit);

    lblTitle = makeCellOutlet<ui::Label>(*contentView(), [](foundation::Size s) {
        double top = iconBackRect(s).size.height;
        return foundation::Rect{0, top, s.width, kTitleHeight};
    });
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(graphics::Color::whiteColor());

    lblSubTile = makeCellOutlet<ui::Label>(*contentView(), [](foundation::Size s) {
        double top = iconBackRect(s).size.height + kTitleHeight;
        return foundation::Rect{0, top, s.width, kSubtitleHeight};
    });
    lblSubTile->setTextAlignment(graphics::TextAlignment::Center);
    lblSubTile->setTextColor(graphics::Color::white(0.6));
    contentView()->setNeedsLayout();
}

}  // namespace velta
