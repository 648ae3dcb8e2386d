/*
 * Builds a tab's centred white label and its initially hidden underline once, each with a function
 * that derives its frame from the content view's size.
 */
#include "kit/FilterCategoryCollectionViewCell.h"

#include "kit/CellOutlet.h"

namespace velta {

FilterCategoryCollectionViewCell::FilterCategoryCollectionViewCell(foundation::Rect frame)
    : ui::CollectionViewCell(frame) {
    lblCategoryName = makeCellOutlet<ui::Label>(*contentView(), [](foundation::Size s) {
        return foundation::Rect{0, 0, s.width, std::max(0.0, s.height - kUnderlineHeight)};
    });
    lblCategoryName->setTextAlignment(graphics::TextAlignment::Center);
    lblCategoryName->setTextColor(graphics::Color::whiteColor());

    vwBottomCategory = makeCellOutlet<ui::View>(
        *contentView(),
        [](foundation::Size s) {
            // In a 100 x 40 cell the bar is {20, 38, 60, 2}: the middle three fifths of the width,
            // right below a label 38 high.
            return foundation::Rect{s.width * 0.2, s.height - kUnderlineHeight, s.width * 0.6, kUnderlineHeight};
        },
        /*hidden=*/true);
    vwBottomCategory->setBackgroundColor(graphics::Color::whiteColor());
    contentView()->setNeedsLayout();
}

}  // namespace velta
