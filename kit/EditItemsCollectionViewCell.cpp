/*
 * Builds a tool bar cell in code: each outlet is created with a function that turns the cell's
 * size into the outlet's frame. Those functions all start from iconBackRect, so the backing
 * square, the icon, the badge and both titles stay aligned at any cell size. showTool then fills
 * the outlets for one tool, and ringIcon restyles the backing view on its own.
 */
#include "kit/EditItemsCollectionViewCell.h"

#include "app/AppPictures.h"
#include "kit/CellOutlet.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/Font.h"

namespace velta {

foundation::Rect EditItemsCollectionViewCell::iconBackRect(foundation::Size size) {
    // The square takes the smaller of the width and the height left by the 28 points of titles,
    // and never goes negative. An 80 x 100 cell gives min(80, 72) = 72, with x = 4.
    double side = std::max(0.0, std::min(size.width, size.height - kTitleHeight - kSubtitleHeight));
    return {(size.width - side) / 2, 0, side, side};
}

EditItemsCollectionViewCell::EditItemsCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    viewImageSuper = makeCellOutlet<ui::View>(*contentView(), [](foundation::Size s) { return iconBackRect(s); });
    viewImageSuper->setCornerRadius(8);

    imageVw = makeCellOutlet<ui::ImageView>(*contentView(), [](foundation::Size s) {
        auto r = iconBackRect(s);
        // A fifth is cut from every side, so a square of 72 leaves an icon of 43.2.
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

void EditItemsCollectionViewCell::showTool(const std::string& title, const std::string& iconName) {
    lblTitle->setText(title);
    lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    lblTitle->setTextColor(graphics::Color::whiteColor());
    auto icon = AppPictures::named(iconName, foundation::Device::current().scale);
    // Template rendering lets the tint below colour the picture. A picture that is not found
    // clears the image, so a reused cell cannot keep the previous tool's icon.
    imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    imageVw->setTintColor(graphics::Color::whiteColor());
    lblSubTile->setHidden(true);
    dotNew->setHidden(true);
    setAccessibilityLabel(title);
}

void EditItemsCollectionViewCell::ringIcon(graphics::Color ring) {
    viewImageSuper->setBackgroundColor(graphics::Color::clear());
    viewImageSuper->setBorderWidth(2);
    viewImageSuper->setBorderColor(ring);
    viewImageSuper->setCornerRadius(bounds().width() / 2);
    viewImageSuper->setClipsToBounds(true);
}

}  // namespace velta
