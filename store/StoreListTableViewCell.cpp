/*
 * Builds a store row once, in the constructor, with frame rules that place each part from the
 * row's current size. The button and the ring share one place at the right edge, so whoever fills
 * the row shows one and hides the other; the ring starts out hidden. Reuse drops only what belongs
 * to the previous pack, its picture load and its button action, and the next filling sets the
 * rest.
 */
#include "store/StoreListTableViewCell.h"

namespace velta {

namespace {

constexpr double kPicture = 70;
constexpr double kButtonWidth = 70, kListButtonHeight = 32;
constexpr double kRing = 32;

}  // namespace

StoreListTableViewCell::StoreListTableViewCell(foundation::Rect frame) : TableViewCell(frame) {
    using foundation::Rect;
    using foundation::Size;
    const auto& content = contentView();

    imgView = std::make_shared<ui::ImageView>();
    imgView->setFrameRule([](Size s) { return Rect{15, (s.height - kPicture) / 2, kPicture, kPicture}; });
    imgView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgView->setClipsToBounds(true);
    imgView->setCornerRadius(6);
    content->addSubview(imgView);

    lblType = std::make_shared<ui::Label>();
    // The text starts 15 points right of the picture and ends 10 points before the button. In a
    // 90-point row the kind word spans 21 to 37 and the name follows from 37 to 59.
    lblType->setFrameRule([](Size s) {
        return Rect{100, s.height / 2 - 24, s.width - 100 - kButtonWidth - 25, 16};
    });
    lblType->setFont(graphics::Font("CircularStd-Book", 12));
    lblType->setTextColor(graphics::Color::white(0.55));
    content->addSubview(lblType);

    lblName = std::make_shared<ui::Label>();
    lblName->setFrameRule([](Size s) {
        return Rect{100, s.height / 2 - 8, s.width - 100 - kButtonWidth - 25, 22};
    });
    lblName->setFont(graphics::Font("CircularStd-Bold", 16));
    lblName->setTextColor(graphics::Color::black());
    content->addSubview(lblName);

    btnDownload = std::make_shared<ui::Button>();
    btnDownload->setFrameRule([](Size s) {
        return Rect{s.width - kButtonWidth - 15, (s.height - kListButtonHeight) / 2, kButtonWidth, kListButtonHeight};
    });
    btnDownload->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0));
    btnDownload->setCornerRadius(kListButtonHeight / 2);
    btnDownload->setTitleColor(graphics::Color::whiteColor());
    content->addSubview(btnDownload);

    // A full ring starting at six o'clock, 2 points wide in the store's pink
    // over a light track, without a value text.
    circleProgress = std::make_shared<ui::CircularProgressView>();
    // Centred on the button: both centres lie 50 points from the right edge.
    circleProgress->setFrameRule([](Size s) {
        return Rect{s.width - kButtonWidth / 2 - 15 - kRing / 2, (s.height - kRing) / 2, kRing, kRing};
    });
    circleProgress->startRotation = 0.5;
    circleProgress->lineWidth = 2;
    circleProgress->progressColor = graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0);
    circleProgress->trackColor = graphics::Color::white(1, 0.9);
    circleProgress->trackLineWidth = 2;
    circleProgress->showsText = false;
    circleProgress->valueFontSize = 10;
    circleProgress->unitString = "";
    circleProgress->setHidden(true);
    content->addSubview(circleProgress);
}

void StoreListTableViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A load still running for the old pack could otherwise put its picture into the row that
    // reuses this cell.
    imgView->cancelImageLoad();
    btnDownload->removeAllTargets();
}

}  // namespace velta
