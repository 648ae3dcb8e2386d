/*
 * Lays out and fills one cell of the share targets. The constructor makes the icon and title with
 * rules that depend on the cell's size; setTarget then supplies what changes when a cell is given
 * a target.
 */
#include "share/ShareTargetCell.h"

#include <algorithm>

#include "app/AppPictures.h"
#include "kit/CellOutlet.h"
#include "platform/foundation/Device.h"

namespace velta {

namespace {

foundation::Rect iconRect(foundation::Size s) {
    // The title's height is taken off first: at 65 x 70 the side is min(65, 52) = 52, centred at x
    // = 6.5. The lower bound keeps a cell shorter than its title from a negative side.
    double side = std::max(0.0, std::min(s.width, s.height - ShareTargetCell::kTitleHeight));
    return {(s.width - side) / 2, 0, side, side};
}

}  // namespace

ShareTargetCell::ShareTargetCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    imgIcon = makeCellOutlet<ui::ImageView>(*contentView(), iconRect);
    imgIcon->setContentMode(ui::ContentMode::ScaleAspectFit);
    imgIcon->setClipsToBounds(true);
    imgIcon->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0, 0.12));
    lblTitle = makeCellOutlet<ui::Label>(*contentView(), [](foundation::Size s) {
        return foundation::Rect{0, s.height - kTitleHeight, s.width, kTitleHeight};
    });
    lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(graphics::Color::white(0.1));
    contentView()->setNeedsLayout();
}

void ShareTargetCell::setTarget(const std::string& title, const std::string& iconName) {
    lblTitle->setText(title);
    setAccessibilityLabel(title);
    imgIcon->setImage(AppPictures::named(iconName, foundation::Device::current().scale));
    // A cell made with the default empty frame has no width yet, so the standard one stands in: 65
    // / 2 - 8 = 24.5.
    double width = bounds().size.width > 0 ? bounds().size.width : kWidth;
    imgIcon->setCornerRadius(std::max(0.0, width / 2 - 8));
}

}  // namespace velta
