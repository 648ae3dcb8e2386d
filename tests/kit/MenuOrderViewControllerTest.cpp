// The tool-order editor driven as a finger would: opened from an editor on
// its stack, its two sections read from the stored list, hiding and showing
// with the editing controls, dragging by the reorder handles, and what Save
// and Back leave in the defaults; unreadable lists are kept aside.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "kit/MenuOrderTableViewCell.h"
#include "kit/MenuOrderViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "tests/kit/KitScreenTest.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

using Titles = std::vector<std::string>;

// A null item gets a title of its own, so it shows as a mismatch in the comparison and does not
// crash the test.
Titles titles(const EditFeatures::List& list) {
    Titles out;
    for (const auto& item : list) out.push_back(item ? item->strEditFeatureTitle.value_or("") : "<null>");
    return out;
}

// Puts a plain screen on a navigation stack to act as the editor and starts each test with empty
// defaults. The helpers cover the whole round trip: store writes a list, open pushes the screen on
// it, rows reads what is displayed, and storedVisibility reads back what was saved.
class MenuOrderTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The settings go first, so the app delegate is made anew over empty defaults.
        foundation::UserDefaults::resetStandard();
        AppDelegate::resetShared();
        driver_ = std::make_unique<ui::TestDriver>();
        editor_ = std::make_shared<kittest::PlainScreen>();
        navigation_ = std::make_shared<ui::NavigationController>(editor_);
        driver_->show(navigation_);
    }
    void TearDown() override {
        driver_.reset();
        ui::Toast::dismiss();
        // Clears the same shared state as SetUp, so a list stored by one test cannot reach the
        // next.
        AppDelegate::resetShared();
        foundation::UserDefaults::resetStandard();
        AppTest::TearDown();
    }

    // Stores `visible` then `hidden` as the type's list.
    static void store(uint64_t type, const Titles& visible, const Titles& hidden = {}) {
        EditFeatures::List list;
        for (const auto& t : visible) list.push_back(EditFeatures::initWithName(t, "Text"));
        for (const auto& t : hidden) {
            // Only these items are marked hidden; the visible ones stay as initWithName made them.
            // The two groups share one list, and the flag on each item tells them apart.
            list.push_back(EditFeatures::initWithName(t, "Text"));
            list.back()->hideMenu();
        }
        ASSERT_TRUE(EditFeatures::updateMenuForArray(list, type));
    }
    std::shared_ptr<MenuOrderViewController> open(uint64_t type) {
        MenuOrderViewController::openForMenu(type, *editor_);
        // Gives the push a second of clock time, so the table is in place before rows are read or
        // tapped.
        driver_->advance(1);
        auto screen = std::dynamic_pointer_cast<MenuOrderViewController>(navigation_->topViewController());
        // A function that returns a value cannot use a fatal assertion, so a failed push comes
        // back as null and callers assert on the result.
        EXPECT_TRUE(screen) << "the editor was not pushed";
        return screen;
    }
    // What a section's rows show, top to bottom.
    static Titles rows(MenuOrderViewController& screen, int section) {
        Titles out;
        auto& table = *screen.tblSetting;
        for (int row = 0; row < table.numberOfRows(section); ++row) {
            // A row without a cell of the expected class becomes a marker in the list, so the
            // comparison fails with a readable difference.
            auto cell = std::dynamic_pointer_cast<MenuOrderTableViewCell>(table.cellForRow({section, row}));
            out.push_back(cell ? cell->lblTitle->text() : "<not shown>");
        }
        return out;
    }
    static std::vector<bool> storedVisibility(uint64_t type) {
        std::vector<bool> out;
        // Reads the full stored list, hidden tools included; getMenuArrayForType gives the visible
        // ones only.
        for (const auto& item : EditFeatures::storedMenuArrayForType(type)) out.push_back(item->menuVisibility);
        return out;
    }
    void tapControl(const ui::ViewPtr& control) {
        ASSERT_TRUE(control);
        driver_->tap(control);
        driver_->advance(0.5);
    }
    // Drags a row by its reorder handle onto the row now at `onto`.
    void dragRow(MenuOrderViewController& screen, ui::IndexPath from, ui::IndexPath onto) {
        auto cell = screen.tblSetting->cellForRow(from);
        auto target = screen.tblSetting->cellForRow(onto);
        // Both rows need a cell at this moment, and the dragged one needs a reorder handle.
        ASSERT_TRUE(cell && target && cell->reorderControl());
        // Both points are measured before the finger goes down, because rows shift once the drag
        // is under way.
        auto start = driver_->centerOf(cell->reorderControl());
        auto end = driver_->centerOf(target->reorderControl());
        driver_->drag(start, end, 0.6, 20);
        // Lets the dropped row come to rest, so the next read or drag finds the final positions.
        driver_->advance(0.5);
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<kittest::PlainScreen> editor_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

// Covers the full round trip: the stored list fills the two sections, one tool is hidden and
// another shown, and Save writes Active followed by Hidden.
TEST_F(MenuOrderTest, SectionsFollowTheStoredListAndSaveStoresActiveThenHidden) {
    store(2, {"Add Photos", "QuickText", "Canvas"}, {"Sticker", "Text"});
    auto screen = open(2);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lblTitle->text(), "Manage Order");
    EXPECT_EQ(rows(*screen, 0), (Titles{"Add Photos", "Quicktext", "Canvas"})) << "one capital a word";
    EXPECT_EQ(rows(*screen, 1), (Titles{"Sticker", "Text"}));
    EXPECT_TRUE(driver_->findByTitle("Active")) << "the Active header";
    EXPECT_TRUE(driver_->findByTitle("Hidden")) << "the Hidden header";
    EXPECT_TRUE(screen->tblSetting->isEditing());
    EXPECT_FALSE(screen->btnBack->isHidden());

    // Hide "QuickText": it goes to the top of Hidden.
    tapControl(screen->tblSetting->cellForRow({0, 1})->editingControl());
    // Hiding takes two taps, the editing control and then the button it brings up. The insert
    // control used further down acts on the first tap.
    tapControl(driver_->findByTitle("Hide"));
    EXPECT_EQ(rows(*screen, 0), (Titles{"Add Photos", "Canvas"}));
    // The newly hidden tool pushed the others down, so "Text" now sits at row 2, the index used by
    // the next tap.
    EXPECT_EQ(rows(*screen, 1), (Titles{"Quicktext", "Sticker", "Text"}));
    // Show "Text" with its insert control: it goes to the end of Active.
    tapControl(screen->tblSetting->cellForRow({1, 2})->editingControl());
    EXPECT_EQ(rows(*screen, 0), (Titles{"Add Photos", "Canvas", "Text"}));
    EXPECT_EQ(rows(*screen, 1), (Titles{"Quicktext", "Sticker"}));

    tapControl(driver_->findByTitle("Save"));
    driver_->advance(1);
    EXPECT_EQ(navigation_->topViewController(), editor_) << "Save leaves the screen";
    // The stored title keeps its own capitals, "QuickText"; the other spelling belongs to the row
    // display alone.
    EXPECT_EQ(titles(EditFeatures::storedMenuArrayForType(2)), (Titles{"Add Photos", "Canvas", "Text", "QuickText", "Sticker"}));
    EXPECT_EQ(storedVisibility(2), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(titles(EditFeatures::getMenuArrayForType(2)), (Titles{"Add Photos", "Canvas", "Text"}));
}

// Makes three drags on one screen, so the source row of each depends on where the one before it
// left the tools.
TEST_F(MenuOrderTest, DraggingIntoHiddenGoesToItsTopAndIntoActiveKeepsTheDropRow) {
    store(3, {"Ratio", "Background", "Adjust", "Layout"}, {"Sticker", "Text", "Music"});
    auto screen = open(3);
    ASSERT_TRUE(screen);
    // Within Active: "Layout" to the top.
    dragRow(*screen, {0, 3}, {0, 0});
    // "Ratio" is now at row 1, and the next drag picks it up there.
    EXPECT_EQ(rows(*screen, 0), (Titles{"Layout", "Ratio", "Background", "Adjust"}));
    // Active to Hidden, dropped on the last Hidden row: it still goes first.
    dragRow(*screen, {0, 1}, {1, 2});
    EXPECT_EQ(rows(*screen, 0), (Titles{"Layout", "Background", "Adjust"}));
    // "Ratio" came in at the top and moved "Music" from row 2 to row 3, where the next drag finds
    // it.
    EXPECT_EQ(rows(*screen, 1), (Titles{"Ratio", "Sticker", "Text", "Music"}));
    // Hidden to Active, dropped on the second Active row: it stays there.
    dragRow(*screen, {1, 3}, {0, 1});
    EXPECT_EQ(rows(*screen, 0), (Titles{"Layout", "Music", "Background", "Adjust"}));
    EXPECT_EQ(rows(*screen, 1), (Titles{"Ratio", "Sticker", "Text"}));

    tapControl(driver_->findByTitle("Save"));
    EXPECT_EQ(titles(EditFeatures::storedMenuArrayForType(3)),
              (Titles{"Layout", "Music", "Background", "Adjust", "Ratio", "Sticker", "Text"}));
    // Four active tools are followed by three hidden ones; the moved tools took on the flag of the
    // section they were dropped in.
    EXPECT_EQ(storedVisibility(3), (std::vector<bool>{true, true, true, true, false, false, false}));
}

// Makes both kinds of change, a move and a hide, then leaves with Back and checks the stored list
// and a second showing.
TEST_F(MenuOrderTest, BackStoresNothingAndTheNextShowingStartsFromTheStoredList) {
    store(0, {"Change", "Filter", "Cutout"});
    auto screen = open(0);
    ASSERT_TRUE(screen);
    dragRow(*screen, {0, 2}, {0, 0});
    tapControl(screen->tblSetting->cellForRow({0, 0})->editingControl());
    tapControl(driver_->findByTitle("Hide"));
    // Proves that the changes did happen on screen; otherwise an unchanged stored list at the end
    // would show nothing.
    ASSERT_EQ(rows(*screen, 0), (Titles{"Change", "Filter"}));

    tapControl(screen->btnBack);
    driver_->advance(1);
    EXPECT_EQ(navigation_->topViewController(), editor_);
    EXPECT_EQ(titles(EditFeatures::getMenuArrayForType(0)), (Titles{"Change", "Filter", "Cutout"}));
    // A new screen is opened here, so its rows can come only from what is stored.
    auto again = open(0);
    ASSERT_TRUE(again);
    EXPECT_EQ(rows(*again, 0), (Titles{"Change", "Filter", "Cutout"}));
    EXPECT_TRUE(rows(*again, 1).empty());
}

// Hides the first row twice: "Size" goes, then "Background", which has moved up to row 0. Each
// lands on top of Hidden, so their order there is reversed.
TEST_F(MenuOrderTest, EveryToolCanBeHidden) {
    store(1, {"Size", "Background"});
    auto screen = open(1);
    ASSERT_TRUE(screen);
    for (int i = 0; i < 2; ++i) {
        tapControl(screen->tblSetting->cellForRow({0, 0})->editingControl());
        tapControl(driver_->findByTitle("Hide"));
    }
    EXPECT_EQ(rows(*screen, 1), (Titles{"Background", "Size"}));
    tapControl(driver_->findByTitle("Save"));
    EXPECT_EQ(storedVisibility(1), (std::vector<bool>{false, false}));
    // A list with all its tools hidden has to come back empty and must not be taken for a missing
    // list.
    EXPECT_TRUE(EditFeatures::getMenuArrayForType(1).empty());
}

// Opens and closes the screen for each of the types 0 to 3 on the same stack. The pause after Back
// lets the pop finish before the next push.
TEST_F(MenuOrderTest, EveryEditorsListOpensUnderTheSameTitle) {
    for (uint64_t type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        store(type, {"Text"});
        auto screen = open(type);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->lblTitle->text(), "Manage Order");
        EXPECT_EQ(rows(*screen, 0), Titles{"Text"});
        tapControl(screen->btnBack);
        driver_->advance(1);
    }
}

// Puts plain bytes where type 2 keeps its list. The screen then opens with both sections empty,
// and even a Save from that state must leave the bytes readable under the second key.
TEST_F(MenuOrderTest, AListThatCannotBeReadIsKeptAsideAndNeverOverwritten) {
    auto& defaults = foundation::UserDefaults::standard();
    foundation::PropertyList::Bytes junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'};
    // This is the key that type 2 reads, which is why the screen is opened with 2.
    ASSERT_TRUE(defaults.setData("FreeCollageMenuArray", junk));
    auto screen = open(2);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(rows(*screen, 0).empty());
    EXPECT_TRUE(rows(*screen, 1).empty());
    tapControl(driver_->findByTitle("Save"));
    EXPECT_EQ(defaults.dataForKey("FreeCollageMenuArray.unreadable"), junk) << "Save kept the unreadable list";
}

TEST_F(MenuOrderTest, ASaveThatCannotBeStoredSaysSoAndStays) {
    store(2, {"Text", "Canvas"});
    auto screen = open(2);
    ASSERT_TRUE(screen);
    tapControl(screen->tblSetting->cellForRow({0, 0})->editingControl());
    tapControl(driver_->findByTitle("Hide"));
    // The defaults file cannot be replaced: a folder stands in its place.
    auto file = foundation::UserDefaults::standard().file();
    // The list was stored and the screen opened while the file could still be written; only the
    // Save below meets the blocked path.
    std::filesystem::remove(file);
    // The inner folder keeps the outer one from being empty, so a file cannot be renamed over it.
    std::filesystem::create_directories(file / "blocked");

    tapControl(driver_->findByTitle("Save"));
    EXPECT_EQ(navigation_->topViewController(), screen) << "the screen stays with the user's changes";
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), MenuOrderViewController::kSaveFailedText);
    // The hidden tool is still in its new section, so the user's change is not lost with the
    // failed write.
    EXPECT_EQ(rows(*screen, 1), Titles{"Text"});
}

}  // namespace
}  // namespace velta
