/*
 * Checks the grid's line arithmetic on its own first, then a real view's layout that turns it into
 * subviews. Frames come with the horizontal lines first and the vertical ones after them. A layout
 * replaces only the views that carry the line tag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/GridView.h"

namespace {

using foundation::Rect;
using velta::GridView;

// Finds lines by their tag, in subview order, so other subviews are not counted.
std::vector<std::shared_ptr<ui::View>> lines(const GridView& grid) {
    std::vector<std::shared_ptr<ui::View>> found;
    for (const auto& view : grid.subviews())
        if (view->tag() == GridView::lineTag) found.push_back(view);
    return found;
}

TEST(GridViewTest, ATallViewNotSymmetricUsesTheLongerSidesSpacing) {
    // Both directions use 600 / 12 = 50. Line i is centred on 50 * i, so the first starts at
    // 49.75.
    auto frames = GridView::lineFrames({300, 600}, 12, 0.5, false);
    ASSERT_EQ(frames.size(), 24u);
    int beyondWidth = 0;
    for (int i = 1; i <= 12; ++i) {
        const Rect& h = frames[i - 1];
        const Rect& v = frames[12 + i - 1];
        EXPECT_DOUBLE_EQ(h.origin.y, 50.0 * i - 0.25);
        EXPECT_DOUBLE_EQ(h.origin.x, 0);
        EXPECT_DOUBLE_EQ(h.size.width, 300);
        EXPECT_DOUBLE_EQ(h.size.height, 0.5);
        EXPECT_DOUBLE_EQ(v.origin.x, 50.0 * i - 0.25);
        EXPECT_DOUBLE_EQ(v.size.height, 600);
        if (v.origin.x > 300) ++beyondWidth;
    }
    EXPECT_EQ(beyondWidth, 6);
}

TEST(GridViewTest, SymmetricDividesEachSideAndASquareIsTheSameEitherWay) {
    auto frames = GridView::lineFrames({300, 600}, 3, 2, true);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_DOUBLE_EQ(frames[0].origin.y, 199);  // 600 / 3 - 1
    EXPECT_DOUBLE_EQ(frames[2].origin.y, 599);  // the last line on the far edge
    // The width is divided separately: 300 / 3 - 1 = 99.
    EXPECT_DOUBLE_EQ(frames[3].origin.x, 99);
    EXPECT_DOUBLE_EQ(frames[5].origin.x, 299);
    EXPECT_EQ(GridView::lineFrames({240, 240}, 5, 1, true), GridView::lineFrames({240, 240}, 5, 1, false));
    EXPECT_TRUE(GridView::lineFrames({240, 240}, 0, 1, true).empty());
    EXPECT_TRUE(GridView::lineFrames({240, 240}, -3, 1, false).empty());
}

TEST(GridViewTest, LayoutRebuildsItsOwnLinesAndKeepsOtherSubviews) {
    auto grid = std::make_shared<GridView>(Rect(0, 0, 200, 100));
    auto other = std::make_shared<ui::View>(Rect(0, 0, 10, 10));
    grid->addSubview(other);
    grid->setNeedsLayout();
    grid->layoutIfNeeded();
    auto first = lines(*grid);
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(first.front()->backgroundColor(), grid->gridColor);
    EXPECT_DOUBLE_EQ(grid->gridColor.a, 0.5);

    // Plain fields: setting them does not touch the existing lines.
    grid->numberOfLine = 4;
    grid->gridColor = graphics::Color::rgba(1, 0, 0, 1);
    EXPECT_EQ(lines(*grid).size(), 24u) << "a new count waits for the next layout";
    grid->setNeedsLayout();
    grid->layoutIfNeeded();
    auto second = lines(*grid);
    ASSERT_EQ(second.size(), 8u);
    // The longer side gives the spacing, 200 / 4 = 50.
    EXPECT_EQ(second.front()->frame(), Rect(0, 50 - 0.25, 200, 0.5));
    EXPECT_EQ(second.front()->backgroundColor(), graphics::Color::rgba(1, 0, 0, 1));
    EXPECT_EQ(other->superview(), grid.get());
    // The vector still owns the old lines, so they can be asked after removal.
    EXPECT_FALSE(first.front()->superview()) << "old lines are removed";

    grid->numberOfLine = 0;
    grid->setNeedsLayout();
    grid->layoutIfNeeded();
    EXPECT_TRUE(lines(*grid).empty());
    EXPECT_EQ(grid->subviews().size(), 1u);
}

}  // namespace
