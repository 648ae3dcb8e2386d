/*
 * Stacks a picture, a title and a text in one pager cell. showPage fills the three views and asks
 * for a new layout, because the text heights decide how much room layoutSubviews leaves for the
 * picture.
 */
#include "app/NewUpdateCollectionViewCell.h"

#include <algorithm>

#include "app/AppPictures.h"
#include "app/GIFResource.h"
#include "app/WhatsNewPages.h"
#include "platform/foundation/Device.h"

namespace velta {

NewUpdateCollectionViewCell::NewUpdateCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    imageLogo = std::make_shared<ui::ImageView>();
    imageLogo->setContentMode(ui::ContentMode::ScaleAspectFit);
    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setFont(graphics::Font("CircularStd-Bold", 22));
    lblTitle->setTextColor(graphics::Color::black());
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    // Zero lets the label wrap to as many lines as it needs; layoutSubviews measures the result.
    lblTitle->setNumberOfLines(0);
    lblSubTitle = std::make_shared<ui::Label>();
    lblSubTitle->setFont(graphics::Font("CircularStd-Book", 15));
    lblSubTitle->setTextColor(graphics::Color::white(0.4));
    lblSubTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblSubTitle->setNumberOfLines(0);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{imageLogo, lblTitle, lblSubTitle})
        contentView()->addSubview(v);
}

void NewUpdateCollectionViewCell::showPage(const WhatsNewPage& page) {
    lblTitle->setText(page.title);
    lblSubTitle->setText(page.subTitle);
    imageLogo->setImage(page.isGIF ? GIFResource::named(page.image)
                                   : AppPictures::named(page.image, foundation::Device::current().scale));
    setNeedsLayout();
}

void NewUpdateCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    auto size = bounds().size;
    constexpr double kMargin = 24, kGap = 10;
    double width = size.width - 2 * kMargin;
    // The height limit of 1e6 is in effect no limit, so both labels report their full wrapped
    // height. The picture gets what remains, never less than 0. In a cell 340 high with a title of
    // 28 and a text of 36, that is 340 - 36 - 28 - 20 - 24 = 232. The picture then spans 12 to
    // 244, the title 254 to 282 and the text 292 to 328, leaving 12 below.
    double subHeight = lblSubTitle->sizeThatFits({width, 1e6}).height;
    double titleHeight = lblTitle->sizeThatFits({width, 1e6}).height;
    double pictureHeight = std::max(0.0, size.height - subHeight - titleHeight - 2 * kGap - kMargin);
    imageLogo->setFrame({kMargin, kMargin / 2, width, pictureHeight});
    lblTitle->setFrame({kMargin, imageLogo->frame().maxY() + kGap, width, titleHeight});
    lblSubTitle->setFrame({kMargin, lblTitle->frame().maxY() + kGap, width, subHeight});
}

}  // namespace velta
