/*
 * Exercises a collection view from the outside: which cells exist for what is in sight, how
 * changes to the data are animated or refused, and how touches select, move and scroll. A test
 * usually fills the fixture's items, builds a layout, has the view made, then acts on it and
 * compares the cells with the data. The data and the view are separate, so a test changes
 * items->data and also tells the view; a change left untold stays unseen. Animations and gestures
 * run on the driver's clock, so they get only as far as the test has advanced it.
 */
#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PagingFlowLayout.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/platform/ui/CollectionTestSupport.h"

using collectiontest::LabelCell;
using foundation::Point;
using foundation::Rect;
using foundation::Size;
using ui::IndexPath;

namespace {

// Adds the plain vertical list that several tests share. With rows 100 high, no spacing and the
// list at the top of the window, a y coordinate names a row directly: a touch at y = 350 falls in
// row 3.
class CollectionViewTest : public collectiontest::CollectionFixture {
protected:
    // A vertical list of rows 400 x 100 in a 400 x 500 view (5 rows in sight).
    std::shared_ptr<ui::CollectionView> makeList(int count) {
        // The data is set before the view is made, so the first layout already counts these rows.
        items->data = {Items::numbered("r", count)};
        auto layout = std::make_shared<ui::FlowLayout>();
        layout->setItemSize({400, 100});
        layout->setMinimumLineSpacing(0);
        return make({0, 0, 400, 500}, layout);
    }
    using Items = collectiontest::Items;
};

// Walks a long banner from end to end and keeps the highest numbers seen on the way, so 5000 items
// have to cost no more cells than the few in sight.
TEST_F(CollectionViewTest, FiveThousandItemBannerMakesCellsOnlyForWhatIsInSight) {
    items->data = {Items::numbered("banner ", 5000)};
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({300, 180});
    layout->setMinimumLineSpacing(15);
    layout->setSectionInset({0, 15, 0, 15});
    auto banner = make({0, 100, 400, 180}, layout);
    // One count call serves the whole layout. The same check after the scrolling shows that moving
    // the offset does not ask the data source again.
    EXPECT_EQ(items->countCalls, 1);
    // Both insets, 5000 tiles and the 4999 gaps between them make 1,575,015 points. The greatest
    // offset is 400 less, 1,574,615.
    EXPECT_EQ(banner->contentSize().width, 15 + 5000 * 300 + 4999 * 15 + 15);

    int mostAlive = 0;
    size_t mostShown = 0;
    double end = banner->maximumContentOffset().x;
    // Tiles start every 315 points and 97 shares no factor with 315, so the steps meet the tiles
    // at ever different alignments.
    for (double x = 0; x < end; x += 97) {
        banner->setContentOffset({x, 0});
        mostAlive = std::max(mostAlive, LabelCell::alive);
        mostShown = std::max(mostShown, banner->visibleCells().size());
        expectCellsMatchData(*banner);
        // Stops at the first bad offset; the walk has over sixteen thousand steps, and one fault
        // could otherwise be reported at each of them.
        if (HasFailure()) return;
    }
    // The last step of the loop falls short of the end, which is no multiple of 97, so the end is
    // set by itself to bring item 4999 into sight.
    banner->setContentOffset({end, 0});
    EXPECT_LE(mostShown, 3u);  // 400 points show at most 3 tiles of 315
    // Two cells beyond the three in sight are allowed for. The bound on cells made is the stricter
    // one: it fails when cells are thrown away and built anew, even if few live at a time.
    EXPECT_LE(mostAlive, 5);
    EXPECT_LE(LabelCell::made, 5);
    auto shown = banner->indexPathsForVisibleItems();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), (IndexPath{0, 4999}));
    EXPECT_EQ(items->countCalls, 1);

    // Flinging back the whole way goes through the same few cells.
    driver->swipe({50, 190}, {390, 190});
    driver->advance(30);
    EXPECT_LE(LabelCell::alive, 5);
}

// Looks at a batch that deletes, inserts and moves at once, first while it animates and then after
// it. The list shows rows 0 to 4, so the rows fetched here all have cells.
TEST_F(CollectionViewTest, BatchUpdatesKeepEachCellWithItsItem) {
    auto list = makeList(10);
    auto r1 = list->cellForItem({0, 1});
    auto r2 = list->cellForItem({0, 2});
    auto r4 = list->cellForItem({0, 4});
    ASSERT_TRUE(r1 && r2 && r4);
    bool finished = false;
    auto& d = items->data[0];
    list->performBatchUpdates(
        [&] {
            // The source takes its final order inside the block, next to the calls that describe
            // it. The counts agree: 10 - 1 + 1 = 10.
            d = {"new", "r4", "r1", "r3", "r0", "r5", "r6", "r7", "r8", "r9"};
            // Deletions and the first path of a move use the old numbering, insertions and the
            // second path the new one. So old row 2 goes, a row appears at new 0, old 4 lands at 1
            // and old 0 at 4. The other rows fill the free places in order: r1 at 2, r3 at 3, r5
            // and on from 5.
            list->deleteItems({{0, 2}});
            list->insertItems({{0, 0}});
            list->moveItem({0, 4}, {0, 1});
            list->moveItem({0, 0}, {0, 4});
        },
        [&](bool ok) { finished = ok; });
    // The view answers by the new paths as soon as the batch call returns, while the cells are
    // still on their way, and the cells are the same objects as before.
    EXPECT_EQ(list->cellForItem({0, 1}), r4);
    EXPECT_EQ(list->cellForItem({0, 2}), r1);
    EXPECT_EQ(r2->alpha(), 0);  // fading out
    EXPECT_EQ(r2->superview(), list.get());
    expectCellsMatchData(*list);
    // The completion waits for the animation, which half a second on the clock brings to its end.
    EXPECT_FALSE(finished);
    driver->advance(0.5);
    EXPECT_TRUE(finished);
    // The deleted cell stays a subview for its fade and is taken out only when that ends.
    EXPECT_EQ(r2->superview(), nullptr);
    EXPECT_EQ(r1->frame(), (Rect{0, 200, 400, 100}));  // moved to its new row
    expectCellsMatchData(*list);
}

// Covers a batch over whole sections, then one whose counts do not add up. The view is 800 high
// and the five rows take 500, so all cells are in sight.
TEST_F(CollectionViewTest, SectionChangesAndInconsistentBatches) {
    items->data = {{"a0", "a1"}, {"b0"}, {"c0", "c1"}};
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setItemSize({400, 100});
    layout->setMinimumLineSpacing(0);
    auto view = make({0, 0, 400, 800}, layout);
    auto c1 = view->cellForItem({2, 1});
    // The data becomes z, a, c. The deletion names b by its old number 1 and the insertion names z
    // by its new number 0; with one section gone and one added before it, c stays section 2.
    items->data.erase(items->data.begin() + 1);
    items->data.insert(items->data.begin(), {"z0"});
    view->performBatchUpdates([&] {
        view->deleteSections({1});
        view->insertSections({0});
    });
    // c1 was fetched before the batch, so this shows that the cell was kept and not made again for
    // the same item.
    EXPECT_EQ(view->cellForItem({2, 1}), c1);
    expectCellsMatchData(*view);

    // Counts that do not follow from the changes: refused, all reloaded.
    bool result = true;
    items->data[0].push_back("z1");
    items->data[0].push_back("z2");
    // Section 0 held one item and now holds three, while the batch tells of one insertion: 1 + 1 =
    // 2, not 3. The result starts as true, so a false also proves that the completion ran.
    view->performBatchUpdates([&] { view->insertItems({{0, 1}}); }, [&](bool ok) { result = ok; });
    driver->advance(0.5);
    EXPECT_FALSE(result);
    EXPECT_EQ(view->numberOfItems(0), 3);
    expectCellsMatchData(*view);
}

// The view reads an item again only where it is told to. Both rows change in the data but only row
// 1 is named, so row 0 keeps its cell and its old label.
TEST_F(CollectionViewTest, ReloadsMakeFreshCellsForTheItemsNamed) {
    auto list = makeList(10);
    auto r0 = list->cellForItem({0, 0});
    auto r1 = list->cellForItem({0, 1});
    items->data[0][1] = "changed";
    items->data[0][0] = "stale";
    list->reloadItems({{0, 1}});
    EXPECT_EQ(list->cellForItem({0, 0}), r0);
    EXPECT_EQ(std::static_pointer_cast<LabelCell>(list->cellForItem({0, 0}))->label, "r0");
    EXPECT_EQ(std::static_pointer_cast<LabelCell>(list->cellForItem({0, 1}))->label, "changed");
    // Reloading a section asks for its count again too, so ten rows become three.
    items->data[0].resize(3);
    list->reloadSections({0});
    EXPECT_EQ(list->visibleCells().size(), 3u);
    expectCellsMatchData(*list);
    items->data[0] = {"x"};
    list->reloadData();
    driver->settle();
    EXPECT_EQ(list->visibleCells().size(), 1u);
    expectCellsMatchData(*list);
}

// Drives one reorder through a real gesture recogniser, then gives up a second one made by direct
// calls.
TEST_F(CollectionViewTest, LongPressMovesAnItemAndTheDataSourceHearsIt) {
    auto list = makeList(6);
    // As screens do: a long press drives the interactive movement.
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([&](ui::GestureRecognizer& r) {
        // The movement calls take points in the list's own coordinates, so the touch is asked for
        // relative to the list.
        Point p = r.locationIn(list.get());
        switch (r.state()) {
            case ui::GestureState::Began:
                // A press where there is no item yields no path, and then no movement begins.
                if (auto path = list->indexPathForItemAtPoint(p)) list->beginInteractiveMovementForItem(*path);
                break;
            case ui::GestureState::Changed: list->updateInteractiveMovementTargetPosition(p); break;
            case ui::GestureState::Ended: list->endInteractiveMovement(); break;
            // The remaining states land here, so that an interrupted press does not leave an item
            // lifted.
            default: list->cancelInteractiveMovement(); break;
        }
    });
    list->addGestureRecognizer(press);
    auto moving = list->cellForItem({0, 0});
    auto t = driver->touchDown({200, 50});
    // Held still for 0.6 seconds so that the press is recognised before the finger moves.
    driver->advance(0.6);
    EXPECT_TRUE(list->isMovingItem());
    // Fifteen small moves take the finger from row 0 to y = 350, the middle of row 3.
    for (double y = 70; y <= 350; y += 20) {
        driver->touchMove(t, {200, y});
        driver->advance(0.02);
    }
    EXPECT_EQ(items->data[0][0], "r0");  // nothing told before the drop
    // The view already counts the dragged cell as row 3 while the source still has r0 first; the
    // two agree again only after the drop.
    EXPECT_EQ(list->cellForItem({0, 3}), moving);
    driver->touchUp(t);
    driver->advance(0.5);
    EXPECT_FALSE(list->isMovingItem());
    // The source hears of a single move: r0 leaves index 0 and goes in at index 3, so r1 to r3
    // each shift up by one.
    EXPECT_EQ(items->data[0], (std::vector<std::string>{"r1", "r2", "r3", "r0", "r4", "r5"}));
    EXPECT_EQ(items->journal, std::vector<std::string>{"move r0"});
    EXPECT_EQ(moving->frame(), (Rect{0, 300, 400, 100}));
    expectCellsMatchData(*list);

    // A cancelled movement puts everything back and tells nobody.
    ASSERT_TRUE(list->beginInteractiveMovementForItem({0, 0}));
    // Row 0 is r1 by now. The target y = 250 lies in row 2, so there is a shift for the cancel to
    // undo.
    list->updateInteractiveMovementTargetPosition({200, 250});
    list->cancelInteractiveMovement();
    EXPECT_EQ(items->data[0][0], "r1");
    EXPECT_EQ(items->journal.size(), 1u);
    expectCellsMatchData(*list);
}

// Compares each kind of placement with offsets worked out by hand. The strip is 300 wide over a
// content of 2230, so offsets run from 0 to 1930.
TEST_F(CollectionViewTest, ScrollToItemPlacesItWithinTheContent) {
    items->data = {Items::numbered("i", 20)};
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({100, 100});
    layout->setMinimumLineSpacing(10);
    layout->setSectionInset({0, 20, 0, 20});
    auto strip = make({0, 0, 300, 100}, layout);
    // Item i starts at 20 + 110 i; content 20 + 20*100 + 19*10 + 20 = 2230.
    struct Case { int item; unsigned position; double x; };
    // Item 5 covers 570 to 670. Centred, its middle 620 sits 150 from the left edge, giving 470;
    // at the right, 670 - 300 = 370. Item 0 centred would need 70 - 150 = -80 and is held at 0;
    // item 19 starts at 2110 and is held at 1930.
    const Case cases[] = {
        {5, ui::ScrollPositionLeft, 570},
        {5, ui::ScrollPositionCenteredHorizontally, 570 + 50 - 150},
        {5, ui::ScrollPositionRight, 670 - 300},
        {0, ui::ScrollPositionCenteredHorizontally, 0},           // clamped at the start
        {19, ui::ScrollPositionLeft, 2230 - 300},                 // clamped at the end
        {10, ui::ScrollPositionNone, 1220 - 300},                 // just into view from the left
    };
    for (const auto& c : cases) {
        // The starting place matters for ScrollPositionNone, which moves only as far as needed:
        // coming from 0, item 10 ends at 1220, so the strip stops at 920.
        strip->setContentOffset({0, 0});
        strip->scrollToItem({0, c.item}, c.position, false);
        EXPECT_DOUBLE_EQ(strip->contentOffset().x, c.x) << c.item << " " << c.position;
        // Without animation the cell is there as soon as the call returns.
        EXPECT_TRUE(strip->cellForItem({0, c.item}));
    }
    // Item 7 starts at 20 + 7 * 110 = 790. The scroll is animated, so the clock has to run before
    // the offset is read.
    strip->scrollToItem({0, 7}, ui::ScrollPositionLeft, true);
    driver->advance(0.5);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 790);
    strip->scrollToItem({0, 99}, ui::ScrollPositionLeft, false);  // no such item: stays
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 790);
}

TEST_F(CollectionViewTest, PagingLayoutSnapsReleasesToWholeTiles) {
    items->data = {Items::numbered("t", 50)};
    auto layout = std::make_shared<ui::PagingFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({285, 100});
    layout->setMinimumLineSpacing(15);
    auto strip = make({0, 0, 400, 100}, layout);
    // One page is a tile and its gap, 285 + 15.
    const double page = 300;
    struct Case { double position; double velocity; double expectPage; };
    const Case cases[] = {
        {2.3, 5, 5},      // floor(2.3) + 1 + floor(5 / 2)
        {2.5, 0, 3},      // rounds half away from zero
        {2.4, 0, 2},
        {2.3, 1, 3},      // a slow flick still turns one page
        {2.3, -1, 2},     // ceil(2.3) - 1 + ceil(-0.5): back to the page begun on
        {2.3, -4.5, 0},   // ceil(2.3) - 1 + ceil(-2.25)
    };
    for (const auto& c : cases) {
        // The layout is handed only a proposed target and a velocity, so the strip it serves has
        // to stand in the right place first: 2.3 pages is offset 690.
        strip->setContentOffset({c.position * page, 0});
        // The proposed 1234 lies in page 4, which none of the cases expects, so a layout that
        // simply followed the proposal would fail.
        Point target = layout->targetContentOffset({1234, 0}, {c.velocity, 0});
        EXPECT_DOUBLE_EQ(target.x, c.expectPage * page) << c.position << " " << c.velocity;
        EXPECT_EQ(target.y, 0);
    }
    // Through a finger: the rest is on a page, inside the content.
    strip->setContentOffset({0, 0});
    // The finger goes 100 points left, which moves the content forward from page 0. The page
    // reached is left open; the rest must be past 0 and a whole multiple of 300.
    driver->swipe({350, 50}, {250, 50});
    driver->advance(5);
    double x = strip->contentOffset().x;
    EXPECT_GT(x, 0);
    EXPECT_DOUBLE_EQ(std::fmod(x, page), 0);
}

TEST_F(CollectionViewTest, TapsSelectSingleOrMany) {
    auto list = makeList(10);
    // These taps hit rows 1 and 3. In single selection the old row is let go before the new one is
    // taken, and the journal pins that order.
    driver->tap({200, 150});
    driver->tap({200, 350});
    EXPECT_EQ(items->journal, (std::vector<std::string>{"select r1", "deselect r1", "select r3"}));
    EXPECT_EQ(list->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 3}}));
    EXPECT_TRUE(list->cellForItem({0, 3})->isSelected());
    EXPECT_FALSE(list->cellForItem({0, 1})->isSelected());

    items->journal.clear();
    // Row 3 is still selected from before the switch, so a tap on it now lets it go, while
    // selecting row 0 leaves the others alone.
    list->setAllowsMultipleSelection(true);
    driver->tap({200, 50});
    driver->tap({200, 350});
    EXPECT_EQ(items->journal, (std::vector<std::string>{"select r0", "deselect r3"}));
    EXPECT_EQ(list->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}}));

    // A view in the cell with its own recogniser keeps its taps.
    items->journal.clear();
    int ownTaps = 0;
    auto badge = std::make_shared<ui::View>(Rect{0, 0, 50, 50});
    badge->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++ownTaps; }));
    list->cellForItem({0, 2})->contentView()->addSubview(badge);
    // Row 2 starts at y = 200, so the badge covers 200 to 250 down and 0 to 50 across, and the tap
    // lands inside it.
    driver->tap({25, 225});
    EXPECT_EQ(ownTaps, 1);
    EXPECT_TRUE(items->journal.empty());
    // So does a button in the cell; a disabled one lets the tap select.
    int buttonTaps = 0;
    auto button = std::make_shared<ui::Button>(Rect{300, 25, 80, 50});
    button->addTarget(ui::TouchUpInside, [&](ui::Control&, ui::ControlEvent) { ++buttonTaps; });
    list->cellForItem({0, 4})->contentView()->addSubview(button);
    // Row 4 starts at y = 400, so the button covers 300 to 380 across and 425 to 475 down. The
    // same point is tapped again once the button is disabled.
    driver->tap({340, 450});
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_TRUE(items->journal.empty());
    button->setEnabled(false);
    driver->tap({340, 450});
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(items->journal, std::vector<std::string>{"select r4"});
    items->journal.clear();
    // A drag selects nothing.
    driver->drag({200, 450}, {200, 300});
    // The drag began on row 4, which is selected, so a tap there would have written "deselect r4".
    EXPECT_TRUE(items->journal.empty());
}

TEST_F(CollectionViewTest, HeadersAndFootersShowAndAreReused) {
    items->headers = true;
    items->data = {Items::numbered("a", 3), Items::numbered("b", 3), Items::numbered("c", 30)};
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setItemSize({400, 100});
    layout->setMinimumLineSpacing(0);
    // In a vertical list only the height given here counts; the header comes out as wide as the
    // view, as its frame below shows.
    layout->setHeaderReferenceSize({0, 40});
    layout->setFooterReferenceSize({0, 20});
    auto view = make({0, 0, 400, 500}, layout);
    auto header = view->supplementaryView(ui::elementKindSectionHeader, {1, 0});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->accessibilityValue(), "SectionHeader 1");
    EXPECT_EQ(header->frame(), (Rect{0, 360, 400, 40}));  // 40 + 300 + 20 before it
    // The footer found by searching the view tree is the same object the collection view returns
    // for its kind and path.
    EXPECT_EQ(driver->findByAccessibilityValue("SectionFooter 0"), view->supplementaryView(ui::elementKindSectionFooter, {0, 0}));
    // The first two sections take 360 points each, so at 2000 the view is well inside the third
    // and the header of section 1 is out of sight.
    view->setContentOffset({0, 2000});
    EXPECT_FALSE(view->supplementaryView(ui::elementKindSectionHeader, {1, 0}));
    EXPECT_GT(view->reusableViewCount(), 0u);
    view->setContentOffset({0, 0});
    EXPECT_TRUE(view->supplementaryView(ui::elementKindSectionHeader, {0, 0}));
}

TEST_F(CollectionViewTest, UnregisteredIdentifierAndMissingCellDoNotCrash) {
    class Careless : public ui::CollectionViewDataSource {
    public:
        int numberOfItems(ui::CollectionView&, int) override { return 3; }
        std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& v, IndexPath p) override {
            // Row 1 is left without a cell; the rows on both sides must still get theirs.
            if (p.item == 1) return nullptr;
            // Nobody registered this identifier, and a cell comes back all the same, as the checks
            // on rows 0 and 2 show.
            return v.dequeueReusableCell("never registered", p);
        }
    };
    auto source = std::make_shared<Careless>();
    // Built by hand because it takes a source of its own. The layout is null, and the rows are
    // laid out even so.
    auto view = std::make_shared<ui::CollectionView>(Rect{0, 0, 400, 400}, nullptr);
    view->setDataSource(source);
    screen->view()->addSubview(view);
    driver->settle();
    EXPECT_TRUE(view->cellForItem({0, 0}));
    EXPECT_FALSE(view->cellForItem({0, 1}));
    EXPECT_TRUE(view->cellForItem({0, 2}));
}

}  // namespace
