/*
 * Stacks a rounded picture view and a centred label with the app's display name inside the content
 * view, both resizing with the cell. The constructor taking a frame also lays a transparent white
 * view over them; the default one starts from an empty rectangle and relies on the resizing masks
 * to grow its views.
 */
#include "home/HomeBannerCollectionViewCell.h"

#include "platform/foundation/Container.h"

namespace velta {

HomeBannerCollectionViewCell::HomeBannerCollectionViewCell() : ui::CollectionViewCell(foundation::Rect{}) { buildBanner(); }

HomeBannerCollectionViewCell::HomeBannerCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    buildBanner();
    setupBlinkView();
}

void HomeBannerCollectionViewCell::buildBanner() {
    imageViewBanner = std::make_shared<ui::ImageView>(contentView()->bounds());
    imageViewBanner->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    imageViewBanner->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0));
    imageViewBanner->setCornerRadius(12);
    imageViewBanner->setClipsToBounds(true);
    contentView()->addSubview(imageViewBanner);
    lblBanner_ = std::make_shared<ui::Label>(contentView()->bounds());
    lblBanner_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    lblBanner_->setText(foundation::Bundle::displayName());
    lblBanner_->setFont(graphics::Font("CircularStd-Black", 40));
    lblBanner_->setTextColor(graphics::Color::whiteColor());
    lblBanner_->setTextAlignment(graphics::TextAlignment::Center);
    contentView()->addSubview(lblBanner_);
}

void HomeBannerCollectionViewCell::setupBlinkView() {
    // The method is public, so a second call must keep the existing view and not stack another.
    if (blinkView) return;
    blinkView = std::make_shared<ui::View>(bounds());
    blinkView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    blinkView->setBackgroundColor(graphics::Color::whiteColor());
    blinkView->setAlpha(0);
    // Added to the cell itself and not to contentView, so it covers the picture and the label
    // together.
    addSubview(blinkView);
}

}  // namespace velta
