#pragma once
// One table row of a sectioned home-style screen holding a horizontal
// tile collection (`cvSub`, tagged by its owner) on `viewBg`, inset by
// the four margin constants.

#include "home/HomeRowOutlets.h"
#include "platform/ui/TableViewCell.h"

namespace velta {

class HomeTableViewCell : public ui::TableViewCell {
public:
    explicit HomeTableViewCell(foundation::Rect frame = {0, 0, 390, 160});
    const char* className() const override { return "HomeTableViewCell"; }

    std::shared_ptr<ui::CollectionView> cvSub;
    std::shared_ptr<ui::View> viewBg;
    std::shared_ptr<ui::LayoutConstant> conMarginTop, conMarginBottom, conMarginLeft, conMarginRight;
};

}  // namespace velta
