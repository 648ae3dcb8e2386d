#include "home/ProBannerCollectionViewCell.h"

namespace velta {

ProBannerCollectionViewCell::ProBannerCollectionViewCell(foundation::Rect frame) : BannerCollectionViewCell(frame) {
    btnGet->setTitle("GET");
    // A solid pill: its title reads whatever the tile's picture shows.
    btnGet->setTitleColor(graphics::Color::whiteColor());
    btnGet->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0));
    btnGet->setCornerRadius(14);
    btnGet->setAccessibilityLabel("GET");
    // The button lives inside the cell, which is there whenever it is tapped.
    btnGet->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { btnGetClicked(); });
}

void ProBannerCollectionViewCell::btnGetClicked() {
    if (auto target = delegate.lock()) target->btnGetClickedAtIndexPath(indexPath);
}

}  // namespace velta
