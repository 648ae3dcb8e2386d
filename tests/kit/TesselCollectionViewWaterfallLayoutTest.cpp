#include "kit/TesselCollectionViewWaterfallLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/TesselCollectionViewWaterfallCell.h"
#include "model/DBController.h"
#include "model/FrameString.h"
#include "platform/ui/CollectionView.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

using foundation::Rect;
using foundation::Size;
using Layout = TesselCollectionViewWaterfallLayout;
using Sections = std::vector<std::vector<std::string>>;

// Items per section as the data source tells them, cells that only exist.
class GridSource : public ui::CollectionViewDataSource {
public:
    std::vector<int> counts;
    int numberOfSections(ui::CollectionView&) override { return int(counts.size()); }
    int numberOfItems(ui::CollectionView&, int section) override { return counts[size_t(section)]; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override {
        return view.dequeueReusableCell("WaterfallCell", path);
    }
};

std::vector<int> countsOf(const Sections& sections) {
    std::vector<int> counts;
    for (const auto& s : sections) counts.push_back(int(s.size()));
    return counts;
}

Rect parsed(const std::string& cell) {
    auto r = FrameString::parseCell(cell);
    EXPECT_TRUE(r) << cell;
    return r.value_or(Rect{});
}

std::string describe(const Rect& r) {
    return "{" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " + std::to_string(r.size.width) +
           ", " + std::to_string(r.size.height) + "}";
}

// A collection view of `size` showing `sections` through the layout.
class GridTest : public testsupport::AppTest {
protected:
    void show(const Sections& sections, double scale, bool vertical, Size size = {640, 640}) {
        layout_ = std::make_shared<Layout>();
        layout_->arrFrames = sections;
        layout_->scale_ratio = scale;
        layout_->isVertical = vertical;
        source_ = std::make_shared<GridSource>();
        source_->counts = countsOf(sections);
        view_ = std::make_shared<ui::CollectionView>(Rect{{0, 0}, size}, layout_);
        view_->registerCellClass<TesselCollectionViewWaterfallCell>("WaterfallCell");
        view_->setDataSource(source_);
        view_->layoutIfNeeded();
    }
    Rect frameOf(int section, int item) {
        auto a = layout_->layoutAttributesForItem({section, item});
        EXPECT_TRUE(a) << section << "/" << item;
        return a ? a->frame : Rect{};
    }

    std::shared_ptr<Layout> layout_;
    std::shared_ptr<GridSource> source_;
    std::shared_ptr<ui::CollectionView> view_;
};

// ---- The shipped layouts

class ShippedLayoutTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        DBController::initWithDatabase();
    }
};

// Each shipped four-cell layout, in vertical mode at scale 1, puts every
// cell view exactly on its cell string's rectangle; the content is as high
// as the bottom of the lowest-starting cell.
TEST_F(ShippedLayoutTest, FourCellLayoutsPlaceItemsExactlyAtTheParsedRectangles) {
    auto decks = DBController::selectAllDecks("4");
    ASSERT_FALSE(decks.empty());
    for (const auto& cells : decks) {
        SCOPED_TRACE(cells[0] + "|...");
        ASSERT_EQ(cells.size(), 4u);
        show({cells}, 1, true, {320, 480});
        Rect lowest;
        for (int i = 0; i < 4; ++i) {
            Rect want = parsed(cells[size_t(i)]);
            EXPECT_EQ(frameOf(0, i), want) << describe(frameOf(0, i));
            auto cell = view_->cellForItem({0, i});
            ASSERT_TRUE(cell) << i;
            EXPECT_EQ(cell->frame(), want) << describe(cell->frame());
            if (i == 0 || want.origin.y > lowest.origin.y) lowest = want;
        }
        EXPECT_EQ(layout_->collectionViewContentSize(), (Size{320, lowest.maxY()}));
    }
}

// The free collage hands over canvas rectangles written with six decimals;
// on a 640-point canvas they come out as the canvas scaling gives them.
TEST_F(ShippedLayoutTest, CanvasCellStringsOfTheFreeCollageLandOnTheCanvasRectangles) {
    for (const auto& cells : DBController::selectAllDecks("4")) {
        std::vector<std::string> canvas;
        std::vector<Rect> want;
        for (const auto& cell : cells) {
            want.push_back(FrameString::canvasRect(parsed(cell), 1, {640, 640}));
            canvas.push_back(FrameString::cellString(want.back()));
        }
        show({canvas}, 1, true);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(frameOf(0, i), want[size_t(i)]) << canvas[size_t(i)];
    }
}

// ---- The pass, case by case

struct PassCase {
    const char* name;
    Sections frames;
    double scale;
    bool vertical;
    std::vector<std::vector<Rect>> want;  // by section and item
    float xCursor, yCursor;
};

const PassCase kPassCases[] = {
    // Vertical: the second section starts at the bottom of the first
    // section's lowest-starting item (the short one at y 200), although the
    // tall item above it reaches to 290; the sections overlap.
    {"vertical sections follow the item that starts last",
     {{"10_10_100_280", "10_200_50_30"}, {"0_0_40_40"}},
     1,
     true,
     {{{10, 10, 100, 280}, {10, 200, 50, 30}}, {{0, 230, 40, 40}}},
     20,
     270},
    // Horizontal: cells grow by 7 on every side and the first section starts
    // 20 from the left; the next starts 20 after the right edge of the
    // last-starting item (x 173, 64 wide), not of the one reaching furthest.
    {"horizontal sections lie side by side, cells grown by 7",
     {{"7_7_100_100", "150_7_200_100", "160_117_50_100"}, {"7_7_306_306"}},
     1,
     false,
     {{{20, 0, 114, 114}, {163, 0, 214, 114}, {173, 110, 64, 114}}, {{257, 0, 320, 320}}},
     597,
     0},
    // The growth scales with the rest.
    {"horizontal growth is scaled",
     {{"7_7_306_306"}},
     2,
     false,
     {{{20, 0, 640, 640}}},
     680,
     0},
    // Numbers pass through 32-bit floats (0.1 x 53 is not 5.3 but the float
    // nearest it), and so does the cursor: the second section starts at the
    // float sum of the first item's float y and height.
    {"frames and cursors are 32-bit floats",
     {{"53_13_100_140"}, {"1_1_3_3"}},
     0.1,
     true,
     {{{double(float(0.1 * 53)), double(float(0.1 * 13)), double(float(0.1 * 100)), double(float(0.1 * 140))}},
      {{double(float(0.1)), double(float(0.1 + double(float(0.1 * 13) + float(0.1 * 140)))), double(float(0.1 * 3)),
        double(float(0.1 * 3))}}},
     20,
     float(0.1 + double(float(0.1 * 13) + float(0.1 * 140))) + float(0.1 * 3)},
};

TEST(TesselLayoutPass, PlacesItemsAndMovesTheCursorsByTheRules) {
    ASSERT_NE(double(float(0.1 * 53)), 0.1 * 53);  // the float row tells floats from doubles
    for (const auto& c : kPassCases) {
        SCOPED_TRACE(c.name);
        auto pass = Layout::layOut(c.frames, countsOf(c.frames), c.scale, c.vertical);
        ASSERT_EQ(pass.sections.size(), c.want.size());
        for (size_t s = 0; s < c.want.size(); ++s) {
            ASSERT_EQ(pass.sections[s].size(), c.want[s].size());
            for (size_t i = 0; i < c.want[s].size(); ++i) {
                ASSERT_TRUE(pass.sections[s][i]);
                EXPECT_EQ(pass.sections[s][i]->frame, c.want[s][i])
                    << s << "/" << i << " " << describe(pass.sections[s][i]->frame);
                EXPECT_EQ(pass.sections[s][i]->indexPath, (ui::IndexPath{int(s), int(i)}));
            }
        }
        EXPECT_EQ(pass.xCursor, c.xCursor);
        EXPECT_EQ(pass.yCursor, c.yCursor);
    }
}

// ---- What cannot be placed

// More items than cell strings, a section beyond the list and a string
// without four parts: those items get no attributes (and no view), the
// rest are placed as usual and the cursor follows the placed ones.
TEST_F(GridTest, ItemsWithoutAUsableCellStringGetNoAttributes) {
    show({{"0_0_50_50", "0_100_50_50"}, {"0_0_10_10", "bad", "0_5_10_10"}}, 1, true);
    source_->counts = {4, 3, 2};
    view_->reloadData();
    view_->layoutIfNeeded();

    EXPECT_EQ(frameOf(0, 1), (Rect{0, 100, 50, 50}));
    for (ui::IndexPath p : {ui::IndexPath{0, 2}, ui::IndexPath{0, 3}, ui::IndexPath{1, 1}, ui::IndexPath{2, 0},
                            ui::IndexPath{2, 1}, ui::IndexPath{3, 0}, ui::IndexPath{0, -1}}) {
        EXPECT_FALSE(layout_->layoutAttributesForItem(p)) << p.section << "/" << p.item;
        EXPECT_FALSE(view_->cellForItem(p)) << p.section << "/" << p.item;
    }
    EXPECT_EQ(frameOf(1, 2), (Rect{0, 155, 10, 10}));
    auto all = layout_->layoutAttributesForElements({-1000, -1000, 3000, 3000});
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3].indexPath, (ui::IndexPath{1, 2}));
    // Empty third section: the content ends with the second.
    EXPECT_EQ(layout_->collectionViewContentSize(), (Size{640, 165}));
}

TEST_F(GridTest, NoSectionsGiveNoContentAndNoItems) {
    show({}, 1, true);
    EXPECT_EQ(layout_->collectionViewContentSize(), (Size{0, 0}));
    EXPECT_TRUE(layout_->layoutAttributesForElements({0, 0, 640, 640}).empty());
    EXPECT_FALSE(layout_->layoutAttributesForItem({0, 0}));
    EXPECT_TRUE(view_->visibleCells().empty());
}

// ---- Queries by rectangle

// 45 items in a column, 10 points apart: the query answers exactly the
// items it meets, in item order, across the runs of 20; a rectangle beside
// every item answers nothing. No supplementary views are made.
TEST_F(GridTest, RectangleQueriesAnswerTheItemsTheyMeetInOrder) {
    std::vector<std::string> column;
    for (int i = 0; i < 45; ++i) column.push_back("0_" + std::to_string(i * 10) + "_10_10");
    show({column}, 1, true, {100, 100});
    ASSERT_EQ(layout_->lastPass().groups.size(), 3u);
    EXPECT_EQ(layout_->lastPass().groups[1], (Rect{0, 200, 10, 200}));

    struct Query {
        Rect rect;
        int first, last;  // the items expected, inclusive; first > last: none
    } queries[] = {
        {{0, 155, 10, 100}, 15, 25},   // across the first two runs
        {{5, 0, 1, 450}, 0, 44},       // everything
        {{0, 400, 10, 5}, 40, 40},     // inside the last, short run
        {{0, 195, 10, 5}, 19, 19},     // the last item of a run
        {{20, 0, 50, 450}, 1, 0},      // beside every item
        {{0, 450, 10, 10}, 1, 0},      // below the last (touching is not meeting)
    };
    for (const auto& q : queries) {
        SCOPED_TRACE(describe(q.rect));
        auto found = layout_->layoutAttributesForElements(q.rect);
        ASSERT_EQ(int(found.size()), std::max(0, q.last - q.first + 1));
        for (size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].indexPath.item, q.first + int(i));
    }
    EXPECT_FALSE(layout_->layoutAttributesForSupplementaryView(TesselCollectionElementKindSectionHeader, {0, 0}));
}

// ---- Passes, invalidation and settings

TEST_F(GridTest, RepeatedPassesGiveTheSameFramesAndSize) {
    show({{"7_7_150_150", "164_7_150_150", "80_80_160_160"}, {"7_7_306_306"}}, 1.5, false, {300, 500});
    auto first = layout_->lastPass();
    auto size = layout_->collectionViewContentSize();
    EXPECT_EQ(size, (Size{double(first.xCursor), 500}));
    layout_->prepare();
    layout_->prepare();
    ASSERT_EQ(layout_->lastPass().all.size(), first.all.size());
    for (size_t i = 0; i < first.all.size(); ++i) EXPECT_EQ(layout_->lastPass().all[i].frame, first.all[i].frame);
    EXPECT_EQ(layout_->collectionViewContentSize(), size);
}

TEST_F(GridTest, OnlyAChangedWaterfallSettingOrWidthInvalidates) {
    show({{"0_0_10_10"}}, 1, true);
    ASSERT_TRUE(layout_->isValid());
    // Same values and the stored frame-string fields leave the pass alone.
    layout_->setColumnCount(2);
    layout_->setMinimumColumnSpacing(10);
    layout_->setSectionInset({});
    layout_->scale_ratio = 3;
    layout_->isVertical = false;
    layout_->minimumContentHeight = 100;
    EXPECT_TRUE(layout_->isValid());

    struct Change {
        const char* name;
        std::function<void(Layout&)> apply;
    } changes[] = {
        {"columnCount", [](Layout& l) { l.setColumnCount(3); }},
        {"minimumColumnSpacing", [](Layout& l) { l.setMinimumColumnSpacing(4); }},
        {"minimumInteritemSpacing", [](Layout& l) { l.setMinimumInteritemSpacing(4); }},
        {"headerHeight", [](Layout& l) { l.setHeaderHeight(4); }},
        {"footerHeight", [](Layout& l) { l.setFooterHeight(4); }},
        {"headerInset", [](Layout& l) { l.setHeaderInset({1, 0, 0, 0}); }},
        {"footerInset", [](Layout& l) { l.setFooterInset({0, 1, 0, 0}); }},
        {"sectionInset", [](Layout& l) { l.setSectionInset({0, 0, 1, 0}); }},
        {"itemRenderDirection",
         [](Layout& l) { l.setItemRenderDirection(TesselCollectionViewWaterfallLayoutItemRenderDirection::RightToLeft); }},
    };
    for (const auto& c : changes) {
        view_->layoutIfNeeded();
        ASSERT_TRUE(layout_->isValid()) << c.name;
        c.apply(*layout_);
        EXPECT_FALSE(layout_->isValid()) << c.name;
    }
    // Frames never depend on the settings: the pass runs with the stored fields.
    view_->layoutIfNeeded();
    EXPECT_EQ(frameOf(0, 0), (Rect{3 * -7 + 20, -21, 72, 72}));

    EXPECT_TRUE(layout_->shouldInvalidateLayoutForBoundsChange({0, 0, 640, 640}, {0, 0, 600, 640}));
    EXPECT_FALSE(layout_->shouldInvalidateLayoutForBoundsChange({0, 0, 640, 640}, {0, 0, 640, 300}));
    EXPECT_FALSE(layout_->shouldInvalidateLayoutForBoundsChange({0, 0, 640, 640}, {50, 80, 640, 640}));
}

TEST_F(GridTest, ReloadLayoutRestoresTheWaterfallDefaultsAndRunsAgain) {
    show({{"0_0_10_10"}}, 1, true);
    layout_->setColumnCount(5);
    layout_->setMinimumInteritemSpacing(2);
    layout_->setFooterInset({1, 2, 3, 4});
    layout_->setItemRenderDirection(TesselCollectionViewWaterfallLayoutItemRenderDirection::LeftToRight);
    view_->layoutIfNeeded();
    layout_->reloadLayout();
    EXPECT_FALSE(layout_->isValid());
    EXPECT_EQ(layout_->columnCount(), 2);
    EXPECT_EQ(layout_->minimumColumnSpacing(), 10);
    EXPECT_EQ(layout_->minimumInteritemSpacing(), 10);
    EXPECT_EQ(layout_->footerInset(), foundation::EdgeInsets{});
    EXPECT_EQ(layout_->itemRenderDirection(), TesselCollectionViewWaterfallLayoutItemRenderDirection::ShortestFirst);
    view_->layoutIfNeeded();
    EXPECT_EQ(frameOf(0, 0), (Rect{0, 0, 10, 10}));
}

// ---- The cell

TEST(TesselCollectionViewWaterfallCell, PictureOverlayAndCentredButtonFollowTheCell) {
    TesselCollectionViewWaterfallCell cell({0, 0, 100, 60});
    const auto& subviews = cell.contentView()->subviews();
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(subviews[0], cell.imageView());
    EXPECT_EQ(subviews[1], cell.imageViewOverlay());
    EXPECT_EQ(subviews[2], cell.buttonTop());
    EXPECT_EQ(cell.imageView()->backgroundColor(), graphics::Color::whiteColor());
    EXPECT_EQ(cell.imageViewOverlay()->backgroundColor(), graphics::Color::white(1, 0.3));
    EXPECT_FALSE(cell.buttonTop()->isUserInteractionEnabled());

    cell.setFrame({0, 0, 200, 150});
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.imageView()->frame(), (Rect{0, 0, 200, 150}));
    EXPECT_EQ(cell.imageViewOverlay()->frame(), (Rect{0, 0, 200, 150}));
    EXPECT_EQ(cell.buttonTop()->frame(), (Rect{85, 60, 30, 30}));
}

}  // namespace
}  // namespace velta
