/*
 * Checks the exact frames that three collection layouts compute, and how a batch of inserts,
 * deletes and moves maps old index paths to new ones. The layout tests fill the fixture's `items`
 * first and then call `make`, which lays the view out at once, so frames can be read straight
 * away. The batch tests need no view: they record changes, resolve them against item counts before
 * and after, and ask for the new paths. Expected values are worked out by hand in tables, one row
 * per rule.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/BatchUpdate.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/FrameListLayout.h"
#include "platform/ui/WaterfallLayout.h"
#include "tests/platform/ui/CollectionTestSupport.h"

using foundation::Rect;
using foundation::Size;
using ui::IndexPath;

namespace {

using Items = collectiontest::Items;

class Heights : public ui::WaterfallLayoutDelegate {
public:
    std::vector<double> heights;
    // Looks only at the item number, so it suits a single section and needs one height for each
    // item.
    double heightForItem(ui::CollectionView&, ui::WaterfallLayout&, IndexPath p) override {
        return heights[size_t(p.item)];
    }
};

class CollectionLayoutTest : public collectiontest::CollectionFixture {
protected:
    // Dereferences the attributes of every item, so it only suits sections where the layout places
    // them all.
    std::vector<Rect> frames(ui::CollectionView& view, int section = 0) {
        std::vector<Rect> list;
        for (int i = 0; i < view.numberOfItems(section); ++i) list.push_back(view.layoutAttributesForItem({section, i})->frame);
        return list;
    }
};

TEST_F(CollectionLayoutTest, FlowLayoutFillsLinesAndSpreadsAllButAPartLastLine) {
    struct Case {
        const char* name;
        ui::ScrollDirection direction;
        Size view;
        std::vector<Size> sizes;
        foundation::EdgeInsets inset;
        std::vector<Rect> expect;
        Size content;
    };
    // In the first row 400 - 20 - 20 leaves 360 points: three items with gaps of 10 need 320, four
    // would need 430. The full line spreads its gaps to (360 - 300) / 2 = 30, giving x = 20, 150
    // and 280, while the part line keeps 10 and gives 20 and 130. The horizontal grid does the
    // same down its columns: (200 - 150) / 2 = 25 between items.
    const Case cases[] = {
        {"three a line; the full line spreads, the last keeps the spacing", ui::ScrollDirection::Vertical, {400, 800},
         {{100, 50}, {100, 50}, {100, 50}, {100, 50}, {100, 50}}, {10, 20, 30, 20},
         {{20, 10, 100, 50}, {150, 10, 100, 50}, {280, 10, 100, 50}, {20, 70, 100, 50}, {130, 70, 100, 50}},
         {400, 150}},
        {"a full last line spreads like the lines before it", ui::ScrollDirection::Vertical, {400, 800},
         {{100, 50}, {100, 50}, {100, 50}, {100, 50}, {100, 50}, {100, 50}}, {10, 20, 30, 20},
         {{20, 10, 100, 50}, {150, 10, 100, 50}, {280, 10, 100, 50},
          {20, 70, 100, 50}, {150, 70, 100, 50}, {280, 70, 100, 50}},
         {400, 150}},
        {"columns of a horizontal grid: the last full column lines up with the others",
         ui::ScrollDirection::Horizontal, {300, 200},
         {{80, 50}, {80, 50}, {80, 50}, {80, 50}, {80, 50}, {80, 50}}, {0, 8, 0, 8},
         {{8, 0, 80, 50}, {8, 75, 80, 50}, {8, 150, 80, 50}, {98, 0, 80, 50}, {98, 75, 80, 50}, {98, 150, 80, 50}},
         {186, 200}},
        {"items centred on their line's height", ui::ScrollDirection::Vertical, {400, 800},
         {{100, 20}, {100, 60}}, {},
         {{0, 20, 100, 20}, {110, 0, 100, 60}}, {400, 60}},
        {"an item wider than the view gets its own line", ui::ScrollDirection::Vertical, {400, 800},
         {{50, 50}, {500, 50}, {50, 50}}, {},
         {{0, 0, 50, 50}, {0, 60, 500, 50}, {0, 120, 50, 50}}, {400, 170}},
        {"horizontal strip: one item per column, line spacing between", ui::ScrollDirection::Horizontal, {300, 100},
         {{80, 100}, {120, 100}, {80, 100}}, {0, 8, 0, 8},
         {{8, 0, 80, 100}, {98, 0, 120, 100}, {228, 0, 80, 100}}, {316, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        items->data = {Items::numbered("i", int(c.sizes.size()))};
        // Data and sizes must be in place before `make`, because that call already runs the
        // layout.
        items->size = [&](IndexPath p) { return c.sizes[size_t(p.item)]; };
        auto layout = std::make_shared<ui::FlowLayout>();
        layout->setScrollDirection(c.direction);
        layout->setSectionInset(c.inset);
        auto view = make({{0, 0}, c.view}, layout);
        EXPECT_EQ(frames(*view), c.expect);
        EXPECT_EQ(view->contentSize(), c.content);
        // All rows share `items`, so the old view has to leave the screen before the next row
        // changes the data under it.
        view->removeFromSuperview();
    }
}

TEST_F(CollectionLayoutTest, WaterfallPutsEachItemUnderTheShortestColumn) {
    struct Case {
        const char* name;
        double viewWidth, itemWidth;
        foundation::EdgeInsets inset;
        std::vector<double> heights;
        std::vector<Rect> expect;
        double contentHeight;
    };
    // The margin also separates items vertically and pads top and bottom. In the second row the
    // columns end at 366 and 166 after two items, so the third goes right at 166 + 16 = 182, and
    // the fourth follows it at 182 + 50 + 16 = 248. An item wider than the view still gets a
    // column, with margin 0 and not a negative one.
    const Case cases[] = {
        // W 400, w 176: 2 columns, margin (400 - 352) / 3 = 16.
        {"ties go to the leftmost column", 400, 176, {}, {100, 100, 100},
         {{16, 16, 176, 100}, {208, 16, 176, 100}, {16, 132, 176, 100}}, 248},
        {"the shorter column takes the next item", 400, 176, {50, 0, 16, 0}, {300, 100, 50, 40},
         {{16, 66, 176, 300}, {208, 66, 176, 100}, {208, 182, 176, 50}, {208, 248, 176, 40}}, 50 + 16 + 300 + 16 + 16},
        // W 400, w 100: 4 columns, margin 0; then 3 when 120 wide: margin (400 - 360) / 4 = 10.
        {"columns are the whole items that fit", 400, 120, {}, {10, 20, 30, 40},
         {{10, 10, 120, 10}, {140, 10, 120, 20}, {270, 10, 120, 30}, {10, 30, 120, 40}}, 10 + 10 + 40 + 10 + 10},
        {"an item wider than the view gets one column", 100, 140, {}, {10}, {{0, 0, 140, 10}}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto heights = std::make_shared<Heights>();
        heights->heights = c.heights;
        items->data = {Items::numbered("i", int(c.heights.size()))};
        auto layout = std::make_shared<ui::WaterfallLayout>();
        layout->setItemWidth(c.itemWidth);
        layout->setSectionInset(c.inset);
        layout->setDelegate(heights);
        auto view = make({0, 0, c.viewWidth, 600}, layout);
        EXPECT_EQ(frames(*view), c.expect);
        EXPECT_DOUBLE_EQ(view->contentSize().height, c.contentHeight);
        view->removeFromSuperview();
    }
}

TEST_F(CollectionLayoutTest, FrameListPlacesItemsAtTheGivenRectanglesSectionAfterSection) {
    items->data = {Items::numbered("a", 2), Items::numbered("b", 3)};
    auto layout = std::make_shared<ui::FrameListLayout>();
    layout->setFrames({{{0, 0, 100, 50}, {100, 0, 60, 80}}, {{10, 10, 20, 20}, {40, 0, 10, 10}}});
    // The scale applies to positions and sizes alike. Section 0 is as tall as its tallest
    // rectangle, 80 * 2 = 160, and that offset is added after scaling: y = 10 in section 1 becomes
    // 160 + 20 = 180.
    layout->setScale(2);
    auto view = make({0, 0, 400, 600}, layout);
    EXPECT_EQ(frames(*view, 0), (std::vector<Rect>{{0, 0, 200, 100}, {200, 0, 120, 160}}));
    // Section 1 starts where section 0 ends (160); its third item has no rectangle.
    EXPECT_EQ(view->layoutAttributesForItem({1, 0})->frame, (Rect{20, 180, 40, 40}));
    EXPECT_EQ(view->layoutAttributesForItem({1, 1})->frame, (Rect{80, 160, 20, 20}));
    EXPECT_FALSE(view->layoutAttributesForItem({1, 2}));
    EXPECT_EQ(view->contentSize(), (Size{320, 220}));
    // Five items but four cells: the item without a rectangle gets none, and the whole content,
    // 220 high, fits in the view.
    EXPECT_EQ(view->visibleCells().size(), 4u);
}

TEST(BatchUpdateTest, OldIndexPathsLandWhereTheChangesPutThem) {
    struct Case {
        const char* name;
        std::function<void(ui::BatchUpdate&)> changes;
        std::vector<int> before, after;
        std::map<IndexPath, std::optional<IndexPath>> expect;
    };
    // Deletes and the source of a move use old positions; inserts and the target of a move use new
    // ones. In the last row old item 1 goes and a new one takes place 0, so old 0 lands on 1 and
    // old 2 stays at 2. With sections, the insert claims 0 and the move claims 1, so old section 0
    // takes the free place 2.
    const Case cases[] = {
        {"insert shifts the rest down", [](auto& b) { b.insertItems({{0, 1}}); }, {3}, {4},
         {{{0, 0}, IndexPath{0, 0}}, {{0, 1}, IndexPath{0, 2}}, {{0, 2}, IndexPath{0, 3}}}},
        {"delete closes the gap", [](auto& b) { b.deleteItems({{0, 0}}); }, {3}, {2},
         {{{0, 0}, std::nullopt}, {{0, 1}, IndexPath{0, 0}}, {{0, 2}, IndexPath{0, 1}}}},
        {"move forwards", [](auto& b) { b.moveItem({0, 0}, {0, 2}); }, {3}, {3},
         {{{0, 0}, IndexPath{0, 2}}, {{0, 1}, IndexPath{0, 0}}, {{0, 2}, IndexPath{0, 1}}}},
        {"move across sections", [](auto& b) { b.moveItem({0, 1}, {1, 0}); }, {2, 1}, {1, 2},
         {{{0, 0}, IndexPath{0, 0}}, {{0, 1}, IndexPath{1, 0}}, {{1, 0}, IndexPath{1, 1}}}},
        {"deleted section takes its items", [](auto& b) { b.deleteSections({0}); }, {2, 1}, {1},
         {{{0, 1}, std::nullopt}, {{1, 0}, IndexPath{0, 0}}}},
        {"inserted and moved sections", [](auto& b) { b.insertSections({0}); b.moveSection(1, 0 + 1); }, {1, 1}, {5, 1, 1},
         {{{0, 0}, IndexPath{2, 0}}, {{1, 0}, IndexPath{1, 0}}}},
        {"delete and insert in one batch", [](auto& b) { b.deleteItems({{0, 1}}); b.insertItems({{0, 0}}); }, {3}, {3},
         {{{0, 0}, IndexPath{0, 1}}, {{0, 1}, std::nullopt}, {{0, 2}, IndexPath{0, 2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::BatchUpdate b;
        c.changes(b);
        std::string error;
        // The mapping is only read after a successful resolve; a failure here ends the whole test,
        // later rows included.
        ASSERT_TRUE(b.resolve(c.before, c.after, &error)) << error;
        for (auto& [old, expected] : c.expect) EXPECT_EQ(b.newIndexPath(old), expected) << old.section << "," << old.item;
    }
}

TEST(BatchUpdateTest, RefusesChangesThatDoNotMatchTheCounts) {
    struct Case { const char* name; std::function<void(ui::BatchUpdate&)> changes; std::vector<int> before, after; };
    // The delete of item 5 and the insert at 9 come with counts that add up (3 - 1 = 2, 3 + 1 =
    // 4), so only the index can cause the refusal. The counts are items per section, so {0} is one
    // section with no items.
    const Case cases[] = {
        {"count grew without an insert", [](auto&) {}, {3}, {4}},
        {"deleting what is not there", [](auto& b) { b.deleteItems({{0, 5}}); }, {3}, {2}},
        {"inserting past the end", [](auto& b) { b.insertItems({{0, 9}}); }, {3}, {4}},
        {"moving one item twice", [](auto& b) { b.moveItem({0, 0}, {0, 1}); b.moveItem({0, 0}, {0, 2}); }, {3}, {3}},
        {"section count off", [](auto& b) { b.insertSections({1}); }, {1}, {1}},
        {"deleting a missing section", [](auto& b) { b.deleteSections({4}); }, {1}, {0}},
    };
    for (const auto& c : cases) {
        ui::BatchUpdate b;
        c.changes(b);
        std::string error;
        EXPECT_FALSE(b.resolve(c.before, c.after, &error)) << c.name;
        // `error` starts empty for each row, so any text in it comes from this resolve.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
