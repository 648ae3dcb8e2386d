/*
 * Builds a row's two nested views and ties the background's frame to four shared margin constants,
 * which start at zero so that the background first fills the content view. The caller gets
 * everything in one struct and can move the margins later through the constants it holds.
 */
#include "kit/HomeRowOutlets.h"

#include "platform/ui/FlowLayout.h"

namespace velta {

HomeRowOutlets HomeRowOutlets::build(const std::shared_ptr<ui::View>& content) {
    HomeRowOutlets row;
    row.conMarginTop = std::make_shared<ui::LayoutConstant>(0);
    row.conMarginBottom = std::make_shared<ui::LayoutConstant>(0);
    row.conMarginLeft = std::make_shared<ui::LayoutConstant>(0);
    row.conMarginRight = std::make_shared<ui::LayoutConstant>(0);
    row.viewBg = std::make_shared<ui::View>(content->bounds());
    auto top = row.conMarginTop, bottom = row.conMarginBottom, left = row.conMarginLeft, right = row.conMarginRight;
    // Captures the constants rather than their values, so each evaluation reads the current
    // margins: 390 x 160 with left 10 and right 20 gives a width of 360.
    row.viewBg->setFrameRule([top, bottom, left, right](foundation::Size s) {
        return foundation::Rect{left->constant(), top->constant(), s.width - left->constant() - right->constant(),
                                s.height - top->constant() - bottom->constant()};
    });
    for (const auto& constant : {top, bottom, left, right}) constant->affects(row.viewBg);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    row.cvSub = std::make_shared<ui::CollectionView>(row.viewBg->bounds(), layout);
    row.cvSub->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    row.viewBg->addSubview(row.cvSub);
    content->addSubview(row.viewBg);
    return row;
}

}  // namespace velta
