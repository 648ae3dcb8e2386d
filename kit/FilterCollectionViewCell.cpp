/*
 * Stacks the frame, the picture and the two titles of a thumbnail cell, each placed by a function
 * of the content view's size. Three of the four positions are derived from thumbnailRect and the
 * lower title starts where its square ends, so a change there moves everything together.
 */
#include "kit/FilterCollectionViewCell.h"

#include "kit/CellOutlet.h"

namespace velta {

foundation::Rect FilterCollectionViewCell::thumbnailRect(foundation::Size size) {
    // A 100 x 78 cell gives side 60 at x = 20; a cell lower than kTitleHeight gives an empty
    // square instead of a negative one.
    double side = std::max(0.0, std::min(size.width, size.height - kTitleHeight));
    return {(size.width - side) / 2, 0, side, side};
}

FilterCollectionViewCell::FilterCollectionViewCell(foundation::Rect frame) : ui::CollectionViewCell(frame) {
    // The selection frame lies behind the picture and shows as a border
    // about it.
    viewImageSelected = makeCellOutlet<ui::View>(
        *contentView(),
        [](foundation::Size s) {
            // Grown by kSelectionBorder on each side, so its top edge lies at y = -2, above the
            // cell's content.
            auto r = thumbnailRect(s);
            return foundation::Rect{r.origin.x - kSelectionBorder, r.origin.y - kSelectionBorder,
                                    r.size.width + 2 * kSelectionBorder, r.size.height + 2 * kSelectionBorder};
        },
        /*hidden=*/true);
    viewImageSelected->setBackgroundColor(graphics::Color::whiteColor());

    imageVw = makeCellOutlet<ui::ImageView>(*contentView(), [](foundation::Size s) { return thumbnailRect(s); });
    imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageVw->setClipsToBounds(true);

    lblTitleImageSelected = makeCellOutlet<ui::Label>(
        *contentView(), [](foundation::Size s) { return thumbnailRect(s); }, /*hidden=*/true);
    lblTitleImageSelected->setTextAlignment(graphics::TextAlignment::Center);
    lblTitleImageSelected->setTextColor(graphics::Color::whiteColor());

    lblTitle = makeCellOutlet<ui::Label>(*contentView(), [](foundation::Size s) {
        // Measured from the square, not from the bottom: a 60 x 98 cell has a square of 60 and
        // leaves the title 38, more than kTitleHeight.
        double top = thumbnailRect(s).size.height;
        return foundation::Rect{0, top, s.width, std::max(0.0, s.height - top)};
    });
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    lblTitle->setTextColor(graphics::Color::whiteColor());
    contentView()->setNeedsLayout();
}

}  // namespace velta
