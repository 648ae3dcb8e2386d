// Content management and the custom sticker grid: what they list, and that
// a removal takes away exactly the pack the tapped row showed — its folder,
// zip, catalogue row and recent stickers — and nothing else.

#include "store/ContentmanagementViewController.h"

#include "app/AppDelegate.h"
#include "app/SettingTableViewCell.h"
#include "kit/StickerPickerFiles.h"
#include "store/CustomStickerViewController.h"
#include "store/PackRemoval.h"
#include "store/StoreDetailViewController.h"
#include "store/StorePackLists.h"
#include "tests/store/StoreScreenTest.h"
#include "tests/support/BackendProcess.h"

namespace velta::storetest {
namespace {

using foundation::PropertyList;

// The screen reads disk, database and defaults when it appears, so a test sets all three up with
// these helpers before open(). To make an open screen read them again, it has to be covered and
// shown once more, as the first test does.
class ContentManagementTest : public StoreScreenTest {
protected:
    // An installed pack as an install leaves it: zip, folder with a picture, row.
    void installed(uint64_t kind, const std::string& name) {
        // forItemType gives null for a kind outside 1 to 5 and the result is used at once, so pass
        // only kinds from the table.
        const auto* k = PackKind::forItemType(kind);
        fs::create_directories(k->folderPath() / name / "Thumb");
        touch(k->folderPath() / (name + ".zip"));
        touch(k->folderPath() / name / "Thumb" / "1.png");
        // Kind 4 has no case here: a font pack would get its zip and folder but no catalogue row.
        switch (kind) {
            case 1: DBController::addStickerCategoryWithName(name, "1", "0"); break;
            case 2: DBController::addFilterCategoryWithName(name); break;
            case 3: DBController::addBorderCategoryWithName(name); break;
            case 5: DBController::addOverlayCategoryWithName(name); break;
        }
    }
    // Replaces the whole list. An entry is the pack name, a bar and a number, such as "Love|2".
    void setRecent(const std::vector<std::string>& entries) {
        PropertyList::Array list;
        for (const auto& e : entries) list.emplace_back(e);
        defaults().setObject("recentStickers", std::move(list));
    }
    std::vector<std::string> recent() {
        std::vector<std::string> out;
        // An entry that is not a string becomes "?", so it spoils a comparison instead of
        // vanishing. A missing key and an empty list both come back empty; a test that must tell
        // them apart asks for the key itself.
        if (auto list = defaults().arrayForKey("recentStickers"))
            for (const auto& e : *list) out.push_back(e.string() ? *e.string() : "?");
        return out;
    }
    // Makes the screen the root of a navigation controller kept in the fixture, so tests can push
    // over it and look at what it pushes. The null check is an EXPECT because gtest's ASSERT
    // macros work only in functions that return void.
    std::shared_ptr<ContentmanagementViewController> open() {
        auto screen = std::dynamic_pointer_cast<ContentmanagementViewController>(
            ui::ScreenFactory::instantiate("Settings", "ContentmanagementViewController"));
        EXPECT_NE(screen, nullptr);
        navigation_ = std::make_shared<ui::NavigationController>(screen);
        driver_->show(navigation_);
        driver_->settle();
        return screen;
    }
    // Finds a row by its name in the section's own list, so tests do not depend on row numbers.
    // Returns null when the name is not listed. The section number equals the pack's itemType: 1
    // stickers, 2 filters, 3 backgrounds.
    std::shared_ptr<SettingTableViewCell> cell(ContentmanagementViewController& screen, int section, const std::string& name) {
        auto* list = screen.listOfSection(section);
        auto found = std::find(list->begin(), list->end(), name);
        if (found == list->end()) return nullptr;
        ui::IndexPath path{section, static_cast<int>(found - list->begin())};
        // The row is scrolled into view and laid out first, so that there is a cell to hand back
        // for it.
        screen.tblSetting->scrollToItem(path, ui::ScrollPositionCenteredVertically, false);
        driver_->settle();
        return std::dynamic_pointer_cast<SettingTableViewCell>(screen.tblSetting->cellForRow(path));
    }
    // Taps the row's delete button and answers the sheet.
    void remove(const std::shared_ptr<SettingTableViewCell>& row, const char* answer = "Delete") {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_NE(row, nullptr);
        // A hidden button marks a row that cannot be removed; tapping it would prove nothing.
        ASSERT_FALSE(row->sw->isHidden());
        driver_->tap(row->sw);
        // Gives the sheet time to come up before its button is looked for by title.
        driver_->advance(1);
        auto button = driver_->findByTitle(answer);
        ASSERT_NE(button, nullptr);
        driver_->tap(button);
        driver_->advance(1);
    }
};

TEST_F(ContentManagementTest, ListsPacksWithRecentAndCustomFirstAndKeepsBuiltInOnes) {
    installed(1, "hearts");
    installed(2, "POP");
    // Naming the pack among the default filters is what makes it a built-in one, although it is
    // installed like any other.
    AppDelegate::shared()->arrayDefaultFilter = {"POP"};
    auto screen = open();
    EXPECT_EQ(screen->arraySticker, (std::vector<std::string>{"hearts"}));
    // Section 3 has no background packs here, while section 2 holds "POP" and gets the full 44
    // points.
    EXPECT_EQ(screen->heightForHeader(*screen->tblSetting, 3), 1.0) << "an empty section keeps a 1-point heading";
    EXPECT_EQ(screen->heightForHeader(*screen->tblSetting, 2), 44.0);
    auto builtIn = cell(*screen, 2, "POP");
    ASSERT_NE(builtIn, nullptr);
    // The list keeps the raw name "POP" and only the label is rewritten, which is why the row is
    // looked up by the raw name.
    EXPECT_EQ(builtIn->lblTitle->text(), "Pop(default)");
    EXPECT_TRUE(builtIn->sw->isHidden());

    // The sticker list held only "hearts" so far. A recent sticker and a custom picture now exist,
    // and each should add its own row at the front.
    setRecent({"hearts|2"});
    fs::create_directories(StickerPickerFiles::customFolder());
    touch(StickerPickerFiles::customFolder() / "a.png");
    // Covering the screen and coming back makes it appear again, and that is when it reloads its
    // lists.
    navigation_->pushViewController(std::make_shared<ui::ViewController>(), false);
    driver_->settle();
    navigation_->popViewController(false);
    driver_->settle();
    EXPECT_EQ(screen->arraySticker, (std::vector<std::string>{"RECENT", "CUSTOM", "hearts"}));
    auto custom = cell(*screen, 1, "CUSTOM");
    ASSERT_NE(custom, nullptr);
    // The custom row has no delete button; a tap on it opens the grid where single stickers are
    // deleted.
    EXPECT_TRUE(custom->sw->isHidden());
    driver_->tap(custom);
    driver_->advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<CustomStickerViewController>(navigation_->topViewController()), nullptr);
}

// Removing "Love" drops only the recent stickers of "Love"; "Lovely" and its
// recent stickers stay. "No" removes nothing; "RECENT" clears the recents.
TEST_F(ContentManagementTest, RemovingAStickerPackDropsOnlyItsOwnRecentStickers) {
    // "Love" is the beginning of "Lovely", so matching recents by a bare prefix would also take
    // "Lovely|3" and "Lovely|10". The entries are interleaved to show that the survivors keep
    // their order.
    installed(1, "Love");
    installed(1, "Lovely");
    setRecent({"Love|1", "Lovely|3", "Love|2", "Lovely|10"});
    auto screen = open();
    // The refused removal comes first, while everything is still in place to be lost.
    remove(cell(*screen, 1, "Love"), "No");
    EXPECT_TRUE(fs::exists(documents() / "STICKER" / "Love"));

    remove(cell(*screen, 1, "Love"));
    EXPECT_EQ(recent(), (std::vector<std::string>{"Lovely|3", "Lovely|10"}));
    EXPECT_FALSE(fs::exists(documents() / "STICKER" / "Love"));
    EXPECT_FALSE(fs::exists(documents() / "STICKER" / "Love.zip"));
    EXPECT_TRUE(fs::exists(documents() / "STICKER" / "Lovely" / "Thumb" / "1.png"));
    EXPECT_TRUE(fs::exists(documents() / "STICKER" / "Lovely.zip"));
    // The database call itself puts "RECENT" in front as long as recent stickers remain, so it and
    // the screen must agree.
    EXPECT_EQ(DBController::getCategoryStickers(), (std::vector<std::string>{"RECENT", "Lovely"}));
    EXPECT_EQ(screen->arraySticker, (std::vector<std::string>{"RECENT", "Lovely"}));

    remove(cell(*screen, 1, "RECENT"));
    // The key must be gone, not left with an empty list; recent() could not show the difference.
    EXPECT_FALSE(defaults().objectForKey("recentStickers"));
    EXPECT_TRUE(fs::exists(documents() / "STICKER" / "Lovely"));
    EXPECT_EQ(screen->arraySticker, (std::vector<std::string>{"Lovely"}));
}

// The pack removed is the one the tapped row shows at the tap, even when an
// earlier removal renumbered the rows and their tags are not redrawn yet.
TEST_F(ContentManagementTest, RemovalTakesThePackOfTheTappedRowNotARenumberedTag) {
    // The four rows get the tags 0 to 3 in this order, so "C" has tag 2.
    for (const char* name : {"A", "B", "C", "D"}) installed(3, name);
    auto screen = open();
    // The cell is kept across the next removal on purpose, as it stands for a row that has not
    // been redrawn.
    auto c = cell(*screen, 3, "C");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->sw->tag(), 2);
    remove(cell(*screen, 3, "A"));
    // "C" has moved to row 1 and row 2 is now "D". Reading the old tag 2 as an index would
    // therefore remove "D".
    ASSERT_EQ(screen->arrayBackground, (std::vector<std::string>{"B", "C", "D"}));
    // The handler is called directly with the kept cell, since a tap through the table could reach
    // a cell that was already redrawn.
    screen->deleteComponenet(*c);  // the cell that showed C, now on row 1
    driver_->advance(1);
    driver_->tap(driver_->findByTitle("Delete"));
    driver_->advance(1);
    EXPECT_EQ(DBController::getCategoryBorders(), (std::vector<std::string>{"B", "D"}));
    EXPECT_TRUE(fs::exists(documents() / "BORDER" / "D"));
    EXPECT_FALSE(fs::exists(documents() / "BORDER" / "C"));
}

// Names from the database become paths only when they are one safe
// component; an empty or escaping name removes nothing at all.
TEST_F(ContentManagementTest, UnsafeNamesFromTheDatabaseRemoveNothing) {
    // This folder is a sibling of FILTER, so "../precious" joined to the filter folder would lead
    // straight to it.
    fs::create_directories(documents() / "precious");
    touch(documents() / "precious" / "keep.txt");
    touch(documents() / "FILTER.zip");
    // An empty name joined to the kind folder gives the folder itself, so removing it would take
    // every filter pack along.
    fs::create_directories(documents() / "FILTER");
    // Each name breaks the rule in its own way: empty, the parent, a path through the parent, two
    // components, and a leading dot.
    for (const char* name : {"", "..", "../precious", "a/b", ".hidden"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PackRemoval::removePack(2, name));
    }
    // The name is a fine one here; the refusal comes from the kind.
    EXPECT_FALSE(PackRemoval::removePack(4, "ROUNDED")) << "font packs are not removed here";
    EXPECT_TRUE(fs::exists(documents() / "precious" / "keep.txt"));
    EXPECT_TRUE(fs::exists(documents() / "FILTER.zip"));
    EXPECT_TRUE(fs::is_directory(documents() / "FILTER"));

    // The same bad name now takes the longer way, through a database row and the screen's own
    // removal.
    DBController::addFilterCategoryWithName("../precious");
    auto screen = open();
    // Called without the sheet, so nothing but the name check stands between the row and the
    // folder.
    screen->removeEntry(2, "../precious");
    EXPECT_TRUE(fs::exists(documents() / "precious" / "keep.txt"));
}

// Black-box check 2: an installed filter pack from the back end is removed
// with its folder, zip and row, and the store offers it again.
TEST_F(ContentManagementTest, RemovedFilterPackIsGoneAndTheStoreOffersItAgain) {
    testsupport::BackendProcess backend;
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", backend.origin()}});
    bool answered = false;
    // The list arrives through the run loop, so the test turns the loop until the callback has set
    // the flag, for at most 20 seconds.
    StorePackLists::getFilters([&](uint64_t, bool) { answered = true; });
    ASSERT_TRUE(loop().runUntil([&] { return answered; }, 20));
    auto& filters = *AppDelegate::shared()->arrFilters;
    ASSERT_FALSE(filters.empty());
    // Keeps the shared record itself. The installer and the removal both write its progress, which
    // is read again further down.
    auto pack = filters.front();
    ASSERT_TRUE(installAndWait(pack)->installed);
    const auto folder = documents() / "FILTER" / *pack->strName;
    ASSERT_TRUE(fs::is_directory(folder));
    ASSERT_TRUE(PackKind::isInstalled(*pack));

    auto screen = open();
    auto row = cell(*screen, 2, *pack->strName);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->imgView->image(), nullptr) << "the row shows the pack's first preview";
    remove(row);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(documents() / "FILTER" / (*pack->strName + ".zip")));
    EXPECT_TRUE(DBController::getCategoryFilter().empty());
    // The install had set this to 1. If it stayed there, the store would go on treating the pack
    // as installed.
    EXPECT_FLOAT_EQ(pack->progress, 0);
    EXPECT_TRUE(screen->arrayFilter.empty());

    // Opens the detail sheet with the same record, to see the removal from the store's side.
    auto detail = StoreDetailViewController::presentFrom(*navigation_, pack, {});
    ASSERT_NE(detail, nullptr);
    driver_->advance(1);
    EXPECT_FALSE(detail->viewButton->isHidden()) << "the download is offered again";
}

// Selecting the 2nd and 4th sticker (in that order) and deleting removes
// exactly those files; the others keep their order.
TEST_F(ContentManagementTest, CustomStickerGridDeletesExactlyTheSelectedFiles) {
    fs::create_directories(StickerPickerFiles::customFolder());
    for (const char* name : {"1.png", "2.png", "3.png", "4.png", "5.png"}) touch(StickerPickerFiles::customFolder() / name);
    auto grid = std::dynamic_pointer_cast<CustomStickerViewController>(
        ui::ScreenFactory::instantiate("Comman", "CustomStickerViewController"));
    ASSERT_NE(grid, nullptr);
    navigation_ = std::make_shared<ui::NavigationController>(grid);
    driver_->show(navigation_);
    driver_->settle();
    // The expected names are taken from the order the grid loaded, so the test does not rely on
    // how the folder is listed.
    const auto before = grid->array;
    ASSERT_EQ(before.size(), 5u);
    EXPECT_TRUE(grid->btnDelete->isHidden());
    driver_->tap(grid->cv->cellForItem({0, 1}));
    driver_->tap(grid->cv->cellForItem({0, 3}));
    driver_->tap(grid->cv->cellForItem({0, 0}));
    driver_->tap(grid->cv->cellForItem({0, 0}));  // chosen and unchosen again
    driver_->settle();
    EXPECT_FALSE(grid->btnDelete->isHidden());
    // The selection holds positions in the order of the taps; the item tapped twice has left it
    // again.
    EXPECT_EQ(grid->arraySelected, (std::vector<ui::IndexPath>{{0, 1}, {0, 3}}));
    driver_->tap(grid->btnDelete);
    driver_->advance(1);
    // Positions 1 and 3 go. Erasing them one by one in tap order would go wrong: once 1 is gone,
    // position 3 holds before[4], not before[3].
    std::vector<std::string> kept = {before[0], before[2], before[4]};
    EXPECT_EQ(grid->array, kept);
    EXPECT_EQ(StickerPickerFiles::getAllCustomSticker().size(), 3u);
    EXPECT_FALSE(fs::exists(StickerPickerFiles::customFolder() / before[1]));
    EXPECT_FALSE(fs::exists(StickerPickerFiles::customFolder() / before[3]));
    EXPECT_EQ(grid->cv->numberOfItems(0), 3);
    EXPECT_TRUE(grid->btnDelete->isHidden());
    // Worked out: 390 less 20 and 30 leaves 340, and a quarter of that is 85.
    EXPECT_EQ(CustomStickerViewController::cellSide(390, 4), std::floor((390 - 20 - 30) / 4.0));
}

}  // namespace
}  // namespace velta::storetest
