#pragma once
// One tab of a category strip: the category's name and, under it, the
// underline a screen shows on the selected tab (hidden until then).

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"

namespace velta {

class FilterCategoryCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr double kUnderlineHeight = 2;

    explicit FilterCategoryCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "FilterCategoryCollectionViewCell"; }

    // Outlets.
    std::shared_ptr<ui::Label> lblCategoryName;
    std::shared_ptr<ui::View> vwBottomCategory;
};

}  // namespace velta
