/*
 * Builds a tab cell in two steps: the constructor creates the subviews once with their fixed
 * looks, and layoutSubviews places them from the current bounds. Positions are measured from the
 * icon's top edge, so the parts move together when the cell's height changes. The constructor sets
 * no image or text.
 */
#include "app/TabItemCollectionViewCell.h"

namespace velta {

namespace {

constexpr double kIcon = 26, kDot = 7, kBubble = 20;

}  // namespace

TabItemCollectionViewCell::TabItemCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    imageLogo = std::make_shared<ui::ImageView>();
    imageLogo->setContentMode(ui::ContentMode::ScaleAspectFit);
    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    tabTitle = std::make_shared<ui::Label>();
    tabTitle->setTextAlignment(graphics::TextAlignment::Center);
    tabTitle->setHidden(true);
    viewContent = std::make_shared<ui::View>();
    viewContent->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0, 1));
    viewContent->setCornerRadius(kDot / 2);
    viewSelect = std::make_shared<ui::View>();
    viewSelect->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0, 1));
    viewSelect->setCornerRadius(kBubble / 2);
    viewSelect->setHidden(true);
    lblSubTitle = std::make_shared<ui::Label>();
    lblSubTitle->setFont(graphics::Font("CircularStd-Bold", 10));
    lblSubTitle->setTextColor(graphics::Color::whiteColor());
    lblSubTitle->setTextAlignment(graphics::TextAlignment::Center);
    viewSelect->addSubview(lblSubTitle);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{imageLogo, lblTitle, tabTitle, viewContent, viewSelect})
        contentView()->addSubview(v);
}

void TabItemCollectionViewCell::layoutSubviews() {
    auto size = bounds().size;
    // Icon (26), gap (2) and title (14) form a 42-high stack centred in the cell: a height of 50
    // gives top 4 and a title from 32 to 46.
    double top = (size.height - kIcon - 16) / 2;
    imageLogo->setFrame({(size.width - kIcon) / 2, top, kIcon, kIcon});
    lblTitle->setFrame({0, top + kIcon + 2, size.width, 14});
    tabTitle->setFrame(lblTitle->frame());
    viewContent->setFrame({size.width / 2 + kIcon / 2, top, kDot, kDot});
    viewSelect->setBounds({0, 0, kBubble, kBubble});
    // Centred 2 to the right of the icon's top right corner: x is 55 in a cell 80 wide.
    viewSelect->setCenter({size.width / 2 + kIcon / 2 + 2, top});
    lblSubTitle->setFrame({0, 0, kBubble, kBubble});
}

}  // namespace velta
