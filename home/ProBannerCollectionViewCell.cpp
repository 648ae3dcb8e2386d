#include "home/ProBannerCollectionViewCell.h"

namespace velta {

ProBannerCollectionViewCell::ProBannerCollectionViewCell(foundation::Rect frame) : BannerCollectionViewCell(frame) {
    btnGet->setTitle("GET");
    btnGet->setAccessibilityLabel("GET");
    // The button lives inside the cell, which is there whenever it is tapped.
    btnGet->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { btnGetClicked(); });
}

void ProBannerCollectionViewCell::btnGetClicked() {
    if (auto target = delegate.lock()) target->btnGetClickedAtIndexPath(indexPath);
}

}  // namespace velta
