/*
 * Builds a grid cell from layers whose frame rules work out their place from a size, so they
 * follow the cell when it is resized. The thumbnail lies lowest, the duration badge above it, then
 * the selection overlay, with the delete button on top. The circle and the pick number are
 * children of the overlay, so hiding viewSelected hides them too.
 */
#include "input/VideoCollectionViewCell.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;

constexpr double kCircleSide = 30;
constexpr double kTimeHeight = 16;

Rect filling(Size s) { return Rect{0, 0, s.width, s.height}; }

}  // namespace

VideoCollectionViewCell::VideoCollectionViewCell(Rect frame) : CollectionViewCell(frame) {
    const auto& content = contentView();
    content->setClipsToBounds(true);

    imgView = std::make_shared<ui::ImageView>();
    imgView->setFrameRule(filling);
    imgView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgView->setClipsToBounds(true);
    content->addSubview(imgView);

    imgSelect = std::make_shared<ui::ImageView>();
    imgSelect->setFrameRule(filling);
    imgSelect->setHidden(true);
    content->addSubview(imgSelect);

    lblTime = std::make_shared<ui::Label>();
    // Keeps the 44 wide badge 4 from the right and bottom edges: in a 100 x 100 cell it starts at
    // x 52, y 80.
    lblTime->setFrameRule([](Size s) { return Rect{s.width - 48, s.height - kTimeHeight - 4, 44, kTimeHeight}; });
    lblTime->setFont(graphics::Font("CircularStd-Bold", 10));
    lblTime->setTextColor(graphics::Color::whiteColor());
    lblTime->setBackgroundColor(graphics::Color::white(0, 0.5));
    lblTime->setTextAlignment(graphics::TextAlignment::Center);
    lblTime->setCornerRadius(8);
    lblTime->setClipsToBounds(true);
    content->addSubview(lblTime);

    viewSelected = std::make_shared<ui::View>();
    viewSelected->setFrameRule(filling);
    viewSelected->setBackgroundColor(graphics::Color::white(0, 0.4));
    viewSelected->setHidden(true);
    content->addSubview(viewSelected);

    viewSelectedCircle = std::make_shared<ui::View>();
    viewSelectedCircle->setFrameRule(
        [](Size s) { return Rect{(s.width - kCircleSide) / 2, (s.height - kCircleSide) / 2, kCircleSide, kCircleSide}; });
    viewSelectedCircle->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0));
    viewSelectedCircle->setCornerRadius(kCircleSide / 2);
    viewSelected->addSubview(viewSelectedCircle);

    // Same frame as the circle and added after it, so the number is drawn on top.
    lblCount = std::make_shared<ui::Label>();
    lblCount->setFrameRule(
        [](Size s) { return Rect{(s.width - kCircleSide) / 2, (s.height - kCircleSide) / 2, kCircleSide, kCircleSide}; });
    lblCount->setFont(graphics::Font("CircularStd-Bold", 14));
    lblCount->setTextColor(graphics::Color::whiteColor());
    lblCount->setTextAlignment(graphics::TextAlignment::Center);
    viewSelected->addSubview(lblCount);

    btnDelete = std::make_shared<ui::Button>();
    // The 26 wide button ends 4 from the right edge, and a radius of 13 makes it round.
    btnDelete->setFrameRule([](Size s) { return Rect{s.width - 30, 4, 26, 26}; });
    btnDelete->setCornerRadius(13);
    btnDelete->setAccessibilityLabel("Remove");
    btnDelete->setHidden(true);
    content->addSubview(btnDelete);
}

void VideoCollectionViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    imgView->setImage(nullptr);
    lblCount->setText("");
    viewSelected->setHidden(true);
    // A reused cell comes back with its duration hidden, so whoever fills it for a video has to
    // show the label again.
    lblTime->setHidden(true);
}

}  // namespace velta
