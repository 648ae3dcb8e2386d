/*
 * Builds, measures and paints the horizontal strip of category names. make creates the view,
 * itemWidth and itemHeight size its items, dress fills a cell and centre scrolls to one. Nothing
 * is remembered here, so the caller passes in the selection and dresses the cells again when it
 * changes.
 */
#include "templates/catalogue/TemplateCategoryStrip.h"

#include <algorithm>

#include "kit/FilterCategoryCollectionViewCell.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/FlowLayout.h"

namespace velta {

// The padding is added before the minimum is applied: a name measuring 30 gives 40 and is raised
// to 60, one measuring 80 gives 90.
double TemplateCategoryStrip::itemWidth(const std::string& name) {
    graphics::AttributedString text(name, graphics::TextAttributes{graphics::Font("CircularStd-Book", 18)});
    double measured = graphics::TextLayout::measure(text, graphics::TextLayout::kMeasuringBox).width;
    return std::max(kMinimumWidth, std::min(measured, graphics::TextLayout::kMeasuringBox.width) + kPadding);
}

// A layout that isn't a FlowLayout counts as having no insets. A strip lower than its insets gives
// 0, not a negative height.
double TemplateCategoryStrip::itemHeight(const ui::CollectionView& strip) {
    double insets = 0;
    if (auto layout = std::dynamic_pointer_cast<ui::FlowLayout>(strip.collectionViewLayout()))
        insets = layout->sectionInset().top + layout->sectionInset().bottom;
    return std::max(0.0, strip.bounds().height() - insets);
}

std::shared_ptr<ui::CollectionView> TemplateCategoryStrip::make() {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset({0, 10, 0, 10});
    auto strip = std::make_shared<ui::CollectionView>(foundation::Rect{}, layout);
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setBackgroundColor(graphics::Color::whiteColor());
    strip->registerCellClass<FilterCategoryCollectionViewCell>("cell");
    return strip;
}

// Cells are reused, so both the colour and the underline are set for either state; otherwise an
// old selection would show through.
void TemplateCategoryStrip::dress(FilterCategoryCollectionViewCell& cell, const std::string& name, bool selected,
                                  const graphics::Font& font) {
    cell.lblCategoryName->setFont(font);
    cell.lblCategoryName->setText(name);
    cell.lblCategoryName->setTextColor(selected ? graphics::Color::black()
                                                : graphics::Color::rgba(142 / 255.0, 142 / 255.0, 147 / 255.0));
    cell.vwBottomCategory->setBackgroundColor(graphics::Color::black());
    cell.vwBottomCategory->setHidden(!selected);
    cell.setAccessibilityValue("Category " + name);
}

// An index equal to the item count is already out of range, so an empty strip doesn't scroll.
void TemplateCategoryStrip::centre(ui::CollectionView& strip, size_t index) {
    if (index >= size_t(strip.numberOfItems(0))) return;
    strip.scrollToItem({0, int(index)}, ui::ScrollPositionCenteredHorizontally, true);
}

}  // namespace velta
