/*
 * Builds a store tile as a stack of subviews, created once in the constructor and laid out by
 * frame rules that follow the cell's size. The order in which they are added is the drawing order:
 * backdrop, picture, overlay, texts, button, badge and ring on top. The grid that uses the cell
 * sets contents and visibility afterwards; reuse stops only the main picture's load, so other
 * contents must be set again for each item.
 */
#include "store/StoreCollectionViewCell.h"

#include <algorithm>

namespace velta {

namespace {

constexpr double kRingSide = 36;
constexpr double kButtonHeight = 28;

}  // namespace

StoreCollectionViewCell::StoreCollectionViewCell(foundation::Rect frame) : CollectionViewCell(frame) {
    const auto& content = contentView();
    using foundation::Rect;
    using foundation::Size;

    imgBackground = std::make_shared<ui::ImageView>();
    imgBackground->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    imgBackground->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgBackground->setClipsToBounds(true);
    content->addSubview(imgBackground);

    imgViewMain = std::make_shared<ui::ImageView>();
    imgViewMain->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    imgViewMain->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgViewMain->setClipsToBounds(true);
    content->addSubview(imgViewMain);

    // An overlay over the picture (the drafts grids' delete mark); hiding it
    // never hides the picture.
    viewBg = std::make_shared<ui::View>();
    viewBg->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    viewBg->setCornerRadius(4);
    viewBg->setClipsToBounds(true);
    content->addSubview(viewBg);

    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setFrameRule([](Size s) { return Rect{6, s.height - 40, s.width - 12, 20}; });
    lblTitle->setHidden(true);
    content->addSubview(lblTitle);

    lblCount = std::make_shared<ui::Label>();
    lblCount->setFrameRule([](Size s) { return Rect{6, s.height - 20, s.width - 12, 16}; });
    lblCount->setHidden(true);
    content->addSubview(lblCount);

    conBtnGetWidth = std::make_shared<ui::LayoutConstant>(70);
    btnGet = std::make_shared<ui::Button>();
    // The rule holds the width constant itself rather than the cell, so it does not need a pointer
    // back to its owner.
    auto width = conBtnGetWidth;
    btnGet->setFrameRule([width](Size s) {
        // The button is never wider than the cell. With the default 70 in a cell 100 wide it
        // starts at x = 100 - 70 - 4 = 26.
        double w = std::min(width->constant(), s.width);
        return Rect{s.width - w - 4, s.height - kButtonHeight - 4, w, kButtonHeight};
    });
    // Ties the constant to the button, so that a grid changing the width moves the button too.
    conBtnGetWidth->affects(btnGet);
    btnGet->setHidden(true);
    content->addSubview(btnGet);

    tagNew = std::make_shared<ui::ImageView>();
    tagNew->setFrameRule([](Size) { return Rect{4, 4, 30, 16}; });
    tagNew->setHidden(true);
    content->addSubview(tagNew);

    circleProgress = std::make_shared<ui::CircularProgressView>();
    circleProgress->setFrameRule([](Size s) {
        // Centred: in a 100 by 100 cell the ring starts at 32, 32.
        return Rect{(s.width - kRingSide) / 2, (s.height - kRingSide) / 2, kRingSide, kRingSide};
    });
    circleProgress->setHidden(true);
    content->addSubview(circleProgress);
}

void StoreCollectionViewCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    // Otherwise a slow load for the previous item could put its picture into the tile of the next
    // one.
    imgViewMain->cancelImageLoad();
}

}  // namespace velta
