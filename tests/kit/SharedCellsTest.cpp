// The shared cells: dequeued by a real collection view under a screen's
// reuse identifier, every outlet exists, sits inside the cell's content
// view and, once the cell is placed at a screen's size, lies within the
// cell with room to show; marks a screen shows only on selection start
// hidden.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/AdjustCollectionViewCell.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FilterCategoryCollectionViewCell.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/KeyboardTopCollectionViewCell.h"
#include "kit/WatermarkCollectionViewCell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/FlowLayout.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

// A view to check, with the name that labels its failures and the hidden state it must have before
// anything is selected.
struct Outlet {
    std::string name;
    ui::ViewPtr view;
    bool hiddenAtFirst;
};

// Hides the concrete cell type behind two functions, so one loop can test unrelated cell classes.
// registerIt has to run before the cell is dequeued, and outlets runs on the cell that comes back.
struct CellCase {
    std::string className;
    foundation::Size size;  // a size a screen gives it
    std::function<void(ui::CollectionView&)> registerIt;
    std::function<std::vector<Outlet>(ui::CollectionViewCell&)> outlets;
};

// Binds the cell class at compile time and returns a function that no longer names it. The
// identifier "cell" must stay the same as the one the test dequeues with.
template <class Cell>
std::function<void(ui::CollectionView&)> registering() {
    return [](ui::CollectionView& view) { view.registerCellClass<Cell>("cell"); };
}

// Casts the dequeued cell to the expected class and lists its outlets. A cell of another class
// gives an empty list instead of a crash, which the test reports as a failure. Callers must name
// Cell explicitly, since it cannot be deduced from a lambda passed as a std::function.
template <class Cell>
std::vector<Outlet> outletsOf(ui::CollectionViewCell& base, std::function<std::vector<Outlet>(Cell&)> list) {
    auto* cell = dynamic_cast<Cell*>(&base);
    if (!cell) return {};
    return list(*cell);
}

// One entry per shared cell: its class name, a size, how to register it and its outlets. The last
// value of an outlet is true for the marks that start hidden, such as viewImageSelected or dotNew.
// A new outlet is checked only once it is listed here.
std::vector<CellCase> cellCases() {
    return {
        {"AdjustCollectionViewCell", {60, 60}, registering<AdjustCollectionViewCell>(),
         [](ui::CollectionViewCell& c) {
             return outletsOf<AdjustCollectionViewCell>(c, [](AdjustCollectionViewCell& x) {
                 return std::vector<Outlet>{{"imageVw", x.imageVw, false}};
             });
         }},
        {"FilterCategoryCollectionViewCell", {90, 40}, registering<FilterCategoryCollectionViewCell>(),
         [](ui::CollectionViewCell& c) {
             return outletsOf<FilterCategoryCollectionViewCell>(c, [](FilterCategoryCollectionViewCell& x) {
                 return std::vector<Outlet>{{"lblCategoryName", x.lblCategoryName, false},
                                            {"vwBottomCategory", x.vwBottomCategory, true}};
             });
         }},
        {"FilterCollectionViewCell", {70, 95}, registering<FilterCollectionViewCell>(),
         [](ui::CollectionViewCell& c) {
             return outletsOf<FilterCollectionViewCell>(c, [](FilterCollectionViewCell& x) {
                 return std::vector<Outlet>{{"imageVw", x.imageVw, false},
                                            {"viewImageSelected", x.viewImageSelected, true},
                                            {"lblTitle", x.lblTitle, false},
                                            {"lblTitleImageSelected", x.lblTitleImageSelected, true}};
             });
         }},
        {"EditItemsCollectionViewCell", {72, 90}, registering<EditItemsCollectionViewCell>(),
         [](ui::CollectionViewCell& c) {
             return outletsOf<EditItemsCollectionViewCell>(c, [](EditItemsCollectionViewCell& x) {
                 return std::vector<Outlet>{{"imageVw", x.imageVw, false},
                                            {"dotNew", x.dotNew, true},
                                            {"viewImageSuper", x.viewImageSuper, false},
                                            {"lblTitle", x.lblTitle, false},
                                            {"lblSubTile", x.lblSubTile, false}};
             });
         }},
        {"WatermarkCollectionViewCell", {150, 120}, registering<WatermarkCollectionViewCell>(),
         [](ui::CollectionViewCell& c) {
             return outletsOf<WatermarkCollectionViewCell>(c, [](WatermarkCollectionViewCell& x) {
                 return std::vector<Outlet>{{"imageVwBg", x.imageVwBg, false},     {"imageLogo", x.imageLogo, false},
                                            {"lblTitle", x.lblTitle, false},       {"lblSubTitle", x.lblSubTitle, false},
                                            {"lblUpdateCount", x.lblUpdateCount, false},
                                            {"tabTitle", x.tabTitle, false},       {"viewSelect", x.viewSelect, true},
                                            {"viewContent", x.viewContent, false}, {"btnGet", x.btnGet, false}};
             });
         }},
        {"KeyboardTopCollectionViewCell", {80, 44}, registering<KeyboardTopCollectionViewCell>(),
         [](ui::CollectionViewCell& c) {
             return outletsOf<KeyboardTopCollectionViewCell>(c, [](KeyboardTopCollectionViewCell& x) {
                 return std::vector<Outlet>{{"imageVwBg", x.imageVwBg, false},
                                            {"selectedView", x.selectedView, true},
                                            {"textLabel", x.textLabel, false}};
             });
         }},
    };
}

class SharedCellsTest : public testsupport::AppTest {};

TEST_F(SharedCellsTest, EveryOutletIsInTheCellAndPlacedWithinItAtAScreensSize) {
    for (const auto& c : cellCases()) {
        SCOPED_TRACE(c.className);
        // Each case gets its own collection view, because the cases all register under the same
        // identifier and would otherwise replace one another.
        auto collection = std::make_shared<ui::CollectionView>(foundation::Rect{0, 0, 390, 200},
                                                               std::make_shared<ui::FlowLayout>());
        c.registerIt(*collection);
        auto cell = collection->dequeueReusableCell("cell", ui::IndexPath{0, 0});
        ASSERT_TRUE(cell);
        // The class name is compared as well as the C++ type, which outletsOf checks later through
        // its cast.
        EXPECT_STREQ(cell->className(), c.className.c_str());

        // The size comes from the case and not from the flow layout. It must be set before the
        // layout pass, since the outlets are measured in the frames that pass gives them.
        cell->setFrame({{0, 0}, c.size});
        cell->layoutIfNeeded();
        auto outlets = c.outlets(*cell);
        // Without this check a wrong cell class would pass silently, as the loop below would have
        // nothing to look at.
        ASSERT_FALSE(outlets.empty()) << "the factory made another class";
        foundation::Rect cellBounds{{0, 0}, c.size};
        for (const auto& o : outlets) {
            SCOPED_TRACE(o.name);
            // Stops the test on a missing outlet, because the lines below dereference it.
            ASSERT_TRUE(o.view);
            // An outlet may sit at any depth, but it has to hang below the content view and not
            // directly on the cell.
            EXPECT_TRUE(o.view->isDescendantOf(cell->contentView().get()));
            EXPECT_EQ(o.view->isHidden(), o.hiddenAtFirst);
            // Outlets can be nested in other views, so their bounds are converted to the cell's
            // coordinates before they are compared with its size. Hidden outlets are measured too,
            // so a selection mark must have its place before it is ever shown.
            auto r = o.view->convertRectTo(o.view->bounds(), cell.get());
            // An outlet that was never laid out could have an empty rectangle at the origin, which
            // would pass the edge checks below.
            EXPECT_GT(r.size.width, 0);
            EXPECT_GT(r.size.height, 0);
            // Within the cell, allowing the selection frame's border to
            // reach out by its own width.
            double slack = FilterCollectionViewCell::kSelectionBorder;
            // For a 70 by 95 cell the edges may run from -slack to 70 + slack across and from
            // -slack to 95 + slack down. The allowance applies to each outlet of each cell, not
            // just to the selection frame.
            EXPECT_GE(r.minX(), -slack);
            EXPECT_GE(r.minY(), -slack);
            EXPECT_LE(r.maxX(), c.size.width + slack);
            EXPECT_LE(r.maxY(), c.size.height + slack);
        }
    }
}

// Lays the same cell out twice, so frames computed once and kept from the first size would fail.
// The cell is made directly, without a collection view, as only its own layout matters here.
TEST_F(SharedCellsTest, OutletsFollowTheCellWhenItIsPlacedAgainAtAnotherSize) {
    FilterCollectionViewCell cell;
    cell.setFrame({0, 0, 60, 80});
    cell.layoutIfNeeded();
    cell.setFrame({0, 0, 100, 130});
    cell.layoutIfNeeded();
    // The thumbnail stays a square over the title, which keeps its strip.
    auto image = cell.imageVw->convertRectTo(cell.imageVw->bounds(), &cell);
    // At 100 by 130 the thumbnail takes the full width as a 100 by 100 square, and the title fills
    // the remaining 30 from y = 100 to 130 with no gap or overlap.
    auto title = cell.lblTitle->convertRectTo(cell.lblTitle->bounds(), &cell);
    EXPECT_DOUBLE_EQ(image.size.width, 100);
    EXPECT_DOUBLE_EQ(image.size.height, 100);
    EXPECT_DOUBLE_EQ(title.minY(), image.maxY());
    EXPECT_DOUBLE_EQ(title.maxY(), 130);
    // The selection frame surrounds the thumbnail by its border.
    auto frame = cell.viewImageSelected->convertRectTo(cell.viewImageSelected->bounds(), &cell);
    // The left edge lies one border outside the thumbnail and the bottom edge one border below it,
    // at 100 plus the border, so the frame reaches into the title's strip.
    EXPECT_DOUBLE_EQ(frame.minX(), image.minX() - FilterCollectionViewCell::kSelectionBorder);
    EXPECT_DOUBLE_EQ(frame.maxY(), image.maxY() + FilterCollectionViewCell::kSelectionBorder);
}

}  // namespace
}  // namespace velta
