/*
 * Builds the card's whole view tree once, in the constructor, and leaves filling the public views
 * to the owner. Frames are worked out for the size given there, and the autoresizing masks then
 * carry them to other sizes.
 */
#include "kit/BannerCollectionViewCell.h"

namespace velta {

BannerCollectionViewCell::BannerCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    const double w = frame.width(), h = frame.height();
    viewContent = std::make_shared<ui::View>(foundation::Rect{0, 0, w, h});
    viewContent->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    imageVwBg = std::make_shared<ui::ImageView>(foundation::Rect{0, 0, w, h});
    imageVwBg->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    imageVwBg->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageVwBg->setClipsToBounds(true);
    // Measured from the top left corner only, so it needs no mask to follow the tile's size.
    imageLogo = std::make_shared<ui::ImageView>(foundation::Rect{8, 8, 36, 36});
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{8, h - 52, w - 16, 22});
    lblSubTitle = std::make_shared<ui::Label>(foundation::Rect{8, h - 28, w - 16, 18});
    lblUpdateCount = std::make_shared<ui::Label>(foundation::Rect{w - 32, 8, 24, 18});
    btnGet = std::make_shared<ui::Button>(foundation::Rect{w - 64, h - 36, 56, 28});
    // Made at one size and laid out at the tile's: the texts keep to the
    // bottom across the width, the count and the button to their corners.
    lblTitle->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    lblSubTitle->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    lblUpdateCount->setAutoresizingMask(ui::FlexibleLeftMargin);
    btnGet->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleTopMargin);
    viewSelect = std::make_shared<ui::View>(foundation::Rect{0, 0, w, h});
    viewSelect->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    viewSelect->setHidden(true);
    // Order sets the stacking: the picture lies under everything and the button on top. In a
    // 160-point tile the button spans x 96 to 152 and so lies over the right end of the text rows.
    for (const auto& view : std::initializer_list<ui::ViewPtr>{imageVwBg, imageLogo, lblTitle, lblSubTitle,
                                                               lblUpdateCount, btnGet})
        viewContent->addSubview(view);
    contentView()->addSubview(viewContent);
    // A sibling added after the content, so that once unhidden it covers the whole card.
    contentView()->addSubview(viewSelect);
}

}  // namespace velta
