/*
 * Lays a photo tile out as two full-size image layers with a hidden delete badge above them, then
 * offers two set-ups on the same outlets: the look of the add tile and the action of the badge.
 * The add tile hides the badge but leaves an action bound earlier in place.
 */
#include "kit/ImageOrderCollectionViewCell.h"

#include "app/AppPictures.h"
#include "kit/CellOutlet.h"
#include "platform/foundation/Device.h"

namespace velta {

ImageOrderCollectionViewCell::ImageOrderCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    auto whole = [](foundation::Size s) { return foundation::Rect{{0, 0}, s}; };
    imgBg = makeCellOutlet<ui::ImageView>(*contentView(), whole);
    imgBg->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgBg->setClipsToBounds(true);
    imgView = makeCellOutlet<ui::ImageView>(*contentView(), whole);
    imgView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgView->setClipsToBounds(true);
    // In a tile 100 wide the badge starts at x = 72, which leaves 2 points to the right edge.
    btnDelete = makeCellOutlet<ui::Button>(
        *contentView(),
        [](foundation::Size s) { return foundation::Rect{s.width - kBadgeSide - 2, 2, kBadgeSide, kBadgeSide}; },
        /*hidden=*/true);
    btnDelete->setTitle("\u2715");
    btnDelete->setTitleColor(graphics::Color::whiteColor());
    btnDelete->setBackgroundColor(graphics::Color::rgba(0.9, 0.2, 0.25, 1));
    btnDelete->setAccessibilityLabel("Delete");
    contentView()->setNeedsLayout();
}

void ImageOrderCollectionViewCell::showAddTile() {
    imgView->setBorderWidth(1);
    imgView->setBorderColor(graphics::Color::white(0.8));
    imgView->setCornerRadius(20);
    imgView->setClipsToBounds(true);
    imgView->setContentMode(ui::ContentMode::Center);
    imgView->setTintColor(graphics::Color::whiteColor());
    auto plus = AppPictures::named("addvideo", foundation::Device::current().scale);
    // Template rendering lets the tint colour paint the plus. A picture that is not found clears
    // the image, so no earlier photo stays on the add tile.
    imgView->setImage(plus ? plus->withTemplateRendering() : nullptr);
    btnDelete->setHidden(true);
}

void ImageOrderCollectionViewCell::bindDelete(const std::shared_ptr<ui::CollectionView>& grid,
                                              std::function<void(int item)> remove) {
    // A tile bound again would otherwise run one removal for each binding on a single tap.
    btnDelete->removeAllTargets();
    std::weak_ptr<ui::CollectionView> weakGrid = grid;
    // Weak, because the tile holds the button and the button holds this action: a strong reference
    // would keep the tile alive for good.
    std::weak_ptr<ImageOrderCollectionViewCell> tile =
        std::static_pointer_cast<ImageOrderCollectionViewCell>(shared_from_this());
    btnDelete->addTarget(ui::TouchUpInside, [weakGrid, tile, remove = std::move(remove)](ui::Control&, ui::ControlEvent) {
        auto view = weakGrid.lock();
        auto me = tile.lock();
        if (!view || !me) return;
        // A tile the grid cannot place at the moment of the tap has no index path, and nothing is
        // removed.
        if (auto at = view->indexPathForCell(*me)) remove(at->item);
    });
}

}  // namespace velta
