/*
 * Builds the pack panel once in the constructor, then refills its texts whenever a pack is bound.
 * Child positions are frame rules computed from the parent's size, so switching to the compact
 * form means replacing rules rather than rebuilding views. A tap on the button goes to
 * downloadClicked(), which reads the bound pack and the weakly held delegate at that moment.
 */
#include "kit/StoreMatirialDownloadView.h"

#include "app/AppPictures.h"
#include "kit/PackKind.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/TextCase.h"

namespace velta {

namespace {

constexpr double kPicture = 60;
constexpr double kDownloadButtonHeight = 40;

}  // namespace

StoreMatirialDownloadView::StoreMatirialDownloadView(foundation::Rect frame) : View(frame) { customInit(); }

// The panel's content, laid out top to bottom in the middle of its bounds:
// the animated picture, the name, the count, then the button with its caption.
void StoreMatirialDownloadView::customInit() {
    using foundation::Rect;
    using foundation::Size;
    // The content view follows the panel's full size, so the rules of its children can treat their
    // parent's size as the panel's.
    contentView = std::make_shared<ui::View>(bounds());
    contentView->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    addSubview(contentView);

    // The stack is 60 + 24 + 20 + 12 + 40 = 156 high, so a panel 200 high starts it at 22. In a
    // panel 100 high the result is -28, which is why the compact layout uses fixed offsets and
    // drops the picture. The rules capture this lambda by value because they outlive customInit().
    auto top = [](Size s) { return (s.height - (kPicture + 24 + 20 + 12 + kDownloadButtonHeight)) / 2; };
    imageView = std::make_shared<ui::ImageView>();
    imageView->setFrameRule([top](Size s) { return Rect{(s.width - kPicture) / 2, top(s), kPicture, kPicture}; });
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView->addSubview(imageView);

    lblName = std::make_shared<ui::Label>();
    lblName->setFrameRule([top](Size s) { return Rect{10, top(s) + kPicture, s.width - 20, 24}; });
    lblName->setFont(graphics::Font("CircularStd-Bold", 16));
    lblName->setTextAlignment(graphics::TextAlignment::Center);
    lblName->setTextColor(graphics::Color::whiteColor());
    contentView->addSubview(lblName);

    lblCount = std::make_shared<ui::Label>();
    lblCount->setFrameRule([top](Size s) { return Rect{10, top(s) + kPicture + 24, s.width - 20, 20}; });
    lblCount->setFont(graphics::Font("CircularStd-Book", 13));
    lblCount->setTextAlignment(graphics::TextAlignment::Center);
    lblCount->setTextColor(graphics::Color::white(0.8));
    contentView->addSubview(lblCount);

    viewDownload = std::make_shared<ui::View>();
    viewDownload->setFrameRule([top](Size s) {
        // The width is capped at 160 and otherwise keeps 10 on each side: a panel 320 wide puts a
        // 160-wide button at x = 80, one 150 wide puts a 130-wide button at x = 10.
        double w = std::min(160.0, s.width - 20);
        return Rect{(s.width - w) / 2, top(s) + kPicture + 24 + 20 + 12, w, kDownloadButtonHeight};
    });
    viewDownload->setCornerRadius(kDownloadButtonHeight / 2);
    viewDownload->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0));
    contentView->addSubview(viewDownload);

    lblDownload = std::make_shared<ui::Label>();
    lblDownload->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    lblDownload->setFont(graphics::Font("CircularStd-Bold", 14));
    lblDownload->setTextAlignment(graphics::TextAlignment::Center);
    lblDownload->setTextColor(graphics::Color::whiteColor());
    viewDownload->addSubview(lblDownload);

    // Added after the caption, so the button lies over it and covers the whole of viewDownload.
    btnDownload = std::make_shared<ui::Button>();
    btnDownload->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    btnDownload->setAccessibilityValue("StoreMatirialDownload");
    // The handler holds a plain pointer to the panel, so the button must not fire after the panel
    // is destroyed. A shared pointer here would make the panel own itself through its button.
    btnDownload->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { downloadClicked(); });
    viewDownload->addSubview(btnDownload);
}

// Replaces the rules set by customInit() and has no counterpart that restores them. The button
// ends at 60 + 40 = 100, the height this form needs.
void StoreMatirialDownloadView::useCompactLayout() {
    using foundation::Rect;
    using foundation::Size;
    setBackgroundColor(graphics::Color::rgba(0.08, 0.08, 0.09, 1));
    imageView->setHidden(true);
    lblName->setFrameRule([](Size s) { return Rect{10, 6, s.width - 20, 24}; });
    lblCount->setFrameRule([](Size s) { return Rect{10, 30, s.width - 20, 20}; });
    viewDownload->setFrameRule([](Size s) {
        double w = std::min(160.0, s.width - 20);
        return Rect{(s.width - w) / 2, 60, w, 40};
    });
    lblDownload->setText("Download");
    btnDownload->setAccessibilityLabel("Download");
    layoutIfNeeded();
}

void StoreMatirialDownloadView::setSticker(std::shared_ptr<StickerClass> sticker) {
    sticker_ = std::move(sticker);
    if (sticker_) {
        lblName->setText(foundation::uppercased(sticker_->strName.value_or("")));
        // The lookup can give nullptr for an item type without a pack kind; the count then stands
        // without a kind word.
        const auto* kind = PackKind::forItemType(sticker_->itemType);
        lblCount->setText(sticker_->strCount.value_or("") + " " + (kind ? kind->plural : ""));
    } else {
        lblName->setText("");
        lblCount->setText("");
    }
    // Set on every bind, even for nullptr. In the compact form the image view stays hidden, so
    // this does not bring the picture back.
    imageView->setImage(AppPictures::named("Download", foundation::Device::current().scale));
    layoutIfNeeded();
}

void StoreMatirialDownloadView::downloadClicked() {
    // Locking keeps the delegate alive for the length of the call; a delegate already gone makes
    // the tap do nothing.
    auto delegate = delegate_.lock();
    if (delegate && sticker_) delegate->storeMatirialDownloadClicked(sticker_);
}

}  // namespace velta
