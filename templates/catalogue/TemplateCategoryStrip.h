#pragma once
// The category strip of the catalogue screens: one "cell" per category of
// the catalogue, the selected one in black with its underline shown, the
// others in grey (142, 142, 147) without.
//
// Item width: the name measured in "CircularStd-Book" 18 within a box 300
// wide (wrapped line by line) plus 10, at least 60; so no item is wider
// than 310. Item height: the strip's height less its top and bottom insets.

#include <memory>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/ui/CollectionView.h"

namespace velta {

class FilterCategoryCollectionViewCell;

class TemplateCategoryStrip {
public:
    static constexpr double kMinimumWidth = 60, kPadding = 10;
    static double itemWidth(const std::string& name);
    static double itemHeight(const ui::CollectionView& strip);
    // A horizontal strip registered for FilterCategoryCollectionViewCell "cell".
    static std::shared_ptr<ui::CollectionView> make();
    static void dress(FilterCategoryCollectionViewCell& cell, const std::string& name, bool selected,
                      const graphics::Font& font);
    // Scrolls the strip so the item is centred, when it has that item.
    static void centre(ui::CollectionView& strip, size_t index);
};

}  // namespace velta
