/*
 * Builds a strip cell once, with one picture view and two labels, and then switches it between two
 * looks: showAddItem and showGroup each set the picture's visibility, both texts and the
 * accessibility label, so a reused cell keeps nothing from its earlier look.
 */
#include "share/HashTagCell.h"

#include "app/AppPictures.h"
#include "kit/CellOutlet.h"
#include "platform/foundation/Device.h"

namespace velta {

HashTagCell::HashTagCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    setCornerRadius(5);
    setClipsToBounds(true);
    contentView()->setBackgroundColor(graphics::Color::white(0.94));
    imgAdd = makeCellOutlet<ui::ImageView>(*contentView(), [](foundation::Size s) {
        return foundation::Rect{s.width / 2 - 12, s.height / 2 - 12, 24, 24};
    });
    imgAdd->setContentMode(ui::ContentMode::ScaleAspectFit);
    lblTitle = makeCellOutlet<ui::Label>(*contentView(), [](foundation::Size s) {
        return foundation::Rect{10, 6, s.width - 20, 18};
    });
    lblTitle->setFont(graphics::Font("CircularStd-Black", 12));
    lblTags = makeCellOutlet<ui::Label>(*contentView(), [](foundation::Size s) {
        // Takes what is left below the title: at the usual height of 62 it is 34 high, from 24 to
        // 58, which leaves a margin of 4 under the two lines.
        return foundation::Rect{10, 24, s.width - 20, s.height - 28};
    });
    lblTags->setFont(graphics::Font("CircularStd-Book", 10));
    lblTags->setNumberOfLines(2);
    lblTags->setTextColor(graphics::Color::white(0.35));
    contentView()->setNeedsLayout();
}

void HashTagCell::showAddItem() {
    imgAdd->setHidden(false);
    imgAdd->setImage(AppPictures::named("addvideo", foundation::Device::current().scale));
    imgAdd->setRenderingMode(ui::ImageRenderingMode::Template);
    imgAdd->setTintColor(graphics::Color::black());
    // The labels are not hidden here, so a group's old texts must be emptied.
    lblTitle->setText("");
    lblTags->setText("");
    setAccessibilityLabel("Add Hashtags");
}

void HashTagCell::showGroup(const std::string& title, const std::string& tags) {
    imgAdd->setHidden(true);
    lblTitle->setText(title);
    lblTags->setText(tags);
    setAccessibilityLabel(title);
}

}  // namespace velta
