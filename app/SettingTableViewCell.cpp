/*
 * Builds one settings row in which every part exists from the start, and callers hide what a row
 * does not need. layoutSubviews derives all frames from the cell's bounds and from which parts are
 * hidden, giving the title the room left by the others. Corner settings are stored and applied at
 * the next layout, and the toggle's handler is tracked by its target id so that it can be
 * replaced.
 */
#include "app/SettingTableViewCell.h"

#include <algorithm>

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"

namespace velta {

namespace {

// Equals the side gap, the 30-point icon and another side gap: 14 + 30 + 14.
constexpr double kTitleLeft = 58;
constexpr double kDisclosureSide = 24;
constexpr double kSideGap = 14;

graphics::ImagePtr picture(const char* name) {
    return AppPictures::named(name, foundation::Device::current().scale);
}

}  // namespace

SettingTableViewCell::SettingTableViewCell(foundation::Rect frame) : ui::TableViewCell(frame) {
    setBackgroundColor(graphics::Color::clear());
    viewContent = std::make_shared<ui::View>();
    viewContent->setBackgroundColor(graphics::Color::whiteColor());
    contentView()->addSubview(viewContent);

    imgView = std::make_shared<ui::ImageView>();
    imgView->setContentMode(ui::ContentMode::ScaleAspectFit);
    viewContent->addSubview(imgView);

    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setTextColor(graphics::Color::black());
    viewContent->addSubview(lblTitle);

    lblSubtitle = std::make_shared<ui::Label>();
    lblSubtitle->setTextColor(graphics::Color::white(0.55));
    lblSubtitle->setTextAlignment(graphics::TextAlignment::Right);
    viewContent->addSubview(lblSubtitle);

    detailDiscloser = std::make_shared<ui::Button>();
    detailDiscloser->setImage(picture("settingDisclosure"));
    detailDiscloser->setUserInteractionEnabled(false);  // the row itself is chosen
    viewContent->addSubview(detailDiscloser);

    sw = std::make_shared<ui::Button>();
    sw->setImage(picture("settingSwitchOff"));
    // The button swaps pictures by its selected state, so changing that state is enough to redraw
    // the toggle.
    sw->setImage(picture("settingSwitchOn"), ui::StateSelected);
    viewContent->addSubview(sw);

    viewLine = std::make_shared<ui::View>();
    viewLine->setBackgroundColor(graphics::Color::white(0.88));
    viewContent->addSubview(viewLine);
}

unsigned SettingTableViewCell::cardCorners(int row, int rows) {
    unsigned corners = 0;
    if (row == 0) corners |= ui::CornerTopLeft | ui::CornerTopRight;
    // Not an else branch: in a section of one row, row 0 is both first and last and gets all four
    // corners.
    if (row == rows - 1) corners |= ui::CornerBottomLeft | ui::CornerBottomRight;
    return corners;
}

void SettingTableViewCell::setContentCorners(unsigned corners, double radius) {
    contentCorners_ = corners;
    contentRadius_ = radius;
    // The mask depends on the card's size, so it is made in layoutSubviews rather than here.
    setNeedsLayout();
}

void SettingTableViewCell::bindSwitch(std::function<void(ui::Button&)> action) {
    // The old target goes first, otherwise one tap would run both the earlier row's action and the
    // new one. An id of 0 stands for no binding.
    if (switchTarget_) sw->removeTarget(switchTarget_);
    switchTarget_ = 0;
    if (!action) return;
    switchTarget_ = sw->addTarget(ui::TouchUpInside, [action = std::move(action)](ui::Control& sender, ui::ControlEvent) {
        action(static_cast<ui::Button&>(sender));
    });
}

void SettingTableViewCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // Drops the previous row's action, whose captured key would otherwise be written by a tap in
    // the new row.
    bindSwitch(nullptr);
    sw->setAccessibilityLabel("");
}

void SettingTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto b = bounds();
    foundation::Rect card{kInset, 0, std::max(0.0, b.width() - 2 * kInset), b.height()};
    viewContent->setFrame(card);
    // Without a radius or any corner the mask is cleared, which matters for a reused cell that was
    // rounded before.
    if (contentRadius_ > 0 && contentCorners_)
        viewContent->setMask(ui::ViewMask::roundedRect({0, 0, card.width(), card.height()}, contentRadius_, contentCorners_));
    else viewContent->setMask(std::nullopt);

    double w = card.width(), h = card.height();
    imgView->setFrame({kSideGap, (h - kIconSide) / 2, kIconSide, kIconSide});
    double right = w - kSideGap;
    sw->setFrame({right - kSwitchWidth, (h - kSwitchHeight) / 2, kSwitchWidth, kSwitchHeight});
    detailDiscloser->setFrame({right - kDisclosureSide, (h - kDisclosureSide) / 2, kDisclosureSide, kDisclosureSide});
    // Hidden parts give up their room. On a 375-point row the card is 343 wide and right is 329;
    // with the switch hidden and the disclosure shown, the value ends at 329 - 28 = 301.
    double valueRight = right - (sw->isHidden() ? 0 : kSwitchWidth + 8) - (detailDiscloser->isHidden() ? 0 : kDisclosureSide + 4);
    // The value takes at most 130 points and never reaches left of the title's start.
    double valueWidth = std::min(130.0, std::max(0.0, valueRight - kTitleLeft));
    lblSubtitle->setFrame({valueRight - valueWidth, 0, valueWidth, h});
    // Continuing that example, the value starts at 171 and the title ends at 165, so it is 107
    // wide; with the value hidden it ends at 295 and is 237 wide.
    double titleRight = (lblSubtitle->isHidden() ? valueRight : valueRight - valueWidth) - 6;
    lblTitle->setFrame({kTitleLeft, 0, std::max(0.0, titleRight - kTitleLeft), h});
    viewLine->setFrame({kTitleLeft, h - 0.5, std::max(0.0, w - kTitleLeft - kSideGap), 0.5});
}

}  // namespace velta
