#pragma once
// The outlets of one home row, shared by the table cell and its
// collection-cell twin: a horizontal tile collection (owners tag it to
// tell rows apart) on a background view, inset by four margins.

#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/View.h"

namespace velta {

struct HomeRowOutlets {
    std::shared_ptr<ui::CollectionView> cvSub;
    std::shared_ptr<ui::View> viewBg;
    std::shared_ptr<ui::LayoutConstant> conMarginTop, conMarginBottom, conMarginLeft, conMarginRight;

    // Builds them into `content`: viewBg fills it less the margins, cvSub fills viewBg.
    static HomeRowOutlets build(const std::shared_ptr<ui::View>& content);
};

}  // namespace velta
