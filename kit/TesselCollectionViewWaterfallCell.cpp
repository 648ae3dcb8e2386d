/*
 * Stacks a picture, a translucent overlay and a centred button in the cell's content view. Each
 * accessor creates its view when the pointer is empty, adds it to the content view and returns the
 * same object from then on. The constructor calls all three, so their order there fixes the
 * stacking.
 */
#include "kit/TesselCollectionViewWaterfallCell.h"

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"

namespace velta {

using foundation::Rect;

TesselCollectionViewWaterfallCell::TesselCollectionViewWaterfallCell(Rect frame) : ui::CollectionViewCell(frame) {
    // Later subviews lie over earlier ones, so this order must stay picture, overlay, button.
    imageView();
    imageViewOverlay();
    buttonTop();
}

namespace {

std::shared_ptr<ui::ImageView> fillingImageView(const ui::View& content) {
    auto view = std::make_shared<ui::ImageView>(content.bounds());
    // Flexible width and height keep the view filling the content view after a resize, even when
    // the cell was created with an empty frame.
    view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view->setContentMode(ui::ContentMode::ScaleAspectFill);
    view->setClipsToBounds(true);
    return view;
}

}  // namespace

const std::shared_ptr<ui::ImageView>& TesselCollectionViewWaterfallCell::imageView() {
    if (!imageView_) {
        imageView_ = fillingImageView(*contentView());
        imageView_->setBackgroundColor(graphics::Color::whiteColor());
        contentView()->addSubview(imageView_);
    }
    return imageView_;
}

const std::shared_ptr<ui::ImageView>& TesselCollectionViewWaterfallCell::imageViewOverlay() {
    if (!imageViewOverlay_) {
        imageViewOverlay_ = fillingImageView(*contentView());
        imageViewOverlay_->setBackgroundColor(graphics::Color::white(1, 0.3));
        contentView()->addSubview(imageViewOverlay_);
    }
    return imageViewOverlay_;
}

const std::shared_ptr<ui::Button>& TesselCollectionViewWaterfallCell::buttonTop() {
    if (!buttonTop_) {
        Rect b = contentView()->bounds();
        // Centred by subtracting half the side: content of 100 x 80 puts the 30 x 30 button at
        // (35, 25).
        buttonTop_ = std::make_shared<ui::Button>(
            Rect{b.midX() - kButtonSide / 2, b.midY() - kButtonSide / 2, kButtonSide, kButtonSide});
        // With all four margins flexible and the size fixed, a resize moves the button and never
        // stretches it.
        buttonTop_->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin | ui::FlexibleTopMargin |
                                        ui::FlexibleBottomMargin);
        buttonTop_->setImage(AppPictures::named("ImageSelector", foundation::Device::current().scale));
        buttonTop_->setBackgroundColor(graphics::Color::clear());
        // The button is only an indicator here; taps on it reach the cell beneath.
        buttonTop_->setUserInteractionEnabled(false);
        contentView()->addSubview(buttonTop_);
    }
    return buttonTop_;
}

}  // namespace velta
