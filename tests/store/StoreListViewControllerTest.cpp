/*
 * Shows the store list with hand-made packs and checks what it draws and opens: row looks, the
 * search, a failed download, the detail sheet and the way in from the home. Packs go into the
 * shared AppDelegate's lists before showList runs, because a plain section takes its rows from
 * there by its type, while a mixed section brings its own. Later changes reach the screen through
 * a direct call on the list, a driven tap or typed text, or showAgain. Cells are read through
 * cellAt only once the list is on screen.
 */
#include <algorithm>

#include "home/HomeSelectionViewController.h"
#include "platform/ui/Toast.h"
#include "store/StoreDetailViewController.h"
#include "tests/store/StoreScreenTest.h"

namespace velta::storetest {
namespace {

class StoreListTest : public StoreScreenTest {
protected:
    // The detail sheet the list presents now (nullptr when none).
    std::shared_ptr<StoreDetailViewController> presentedSheet(StoreListViewController& list) {
        // The sheet sits inside a navigation controller of its own, and either the list or the
        // list's navigation controller may be the one presenting it, so both are asked.
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(list.presentedViewController());
        if (!presented && list.navigationController())
            presented = std::dynamic_pointer_cast<ui::NavigationController>(
                list.navigationController()->presentedViewController());
        if (!presented) return nullptr;
        // The cast gives nullptr when some other screen is on top, so a caller's null check also
        // covers the wrong screen.
        return std::dynamic_pointer_cast<StoreDetailViewController>(presented->topViewController());
    }
    // Reads the labels of the cells and not the packs, so it tests what is drawn. A row without a
    // cell is skipped, which can make the result shorter than the row count.
    std::vector<std::string> shownNames(StoreListViewController& list) {
        std::vector<std::string> names;
        for (int row = 0; row < list.tblView->numberOfRows(0); ++row)
            if (auto cell = cellAt(list, row)) names.push_back(cell->lblName->text());
        return names;
    }
};

// What a row offers follows the pack's progress and whether its folder exists.
TEST_F(StoreListTest, RowLookFollowsProgressAndFolder) {
    struct Case {
        float progress;
        bool folder;
        std::string look;
        bool takesTouches;
    };
    // "OPEN" needs both progress 1 and the folder: {1, no folder} and {0, folder} each fall back
    // to "GET". A value in between, 0.4, gives the ring.
    const Case cases[] = {
        {0, false, "GET", true},   {0.4f, false, "ring", true}, {1, true, "OPEN", false},
        {1, false, "GET", true},   {0, true, "GET", true},
    };
    auto& app = *AppDelegate::shared();
    // The list is an optional, so it must be given a value before packs can be pushed into it.
    app.arrStickers.emplace();
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto pack = makePack("pack" + std::to_string(i), 1, cases[i].progress);
        if (cases[i].folder) makeFolder(*pack);
        app.arrStickers->push_back(pack);
    }
    auto list = showList(makeSection(1, "Stickers"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rowLook(*list, int(i)), cases[i].look);
        auto cell = cellAt(*list, int(i));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->btnDownload->isUserInteractionEnabled(), cases[i].takesTouches);
        if (cases[i].look == "ring") {
            // The ring counts in percent, so 0.4 is drawn as 40. The float 0.4f is not exactly
            // 0.4, hence a tolerance and not an exact comparison.
            EXPECT_NEAR(cell->circleProgress->value(), cases[i].progress * 100.0, 1e-4);
        }
    }
    EXPECT_EQ(list->lblTitle->text(), "Stickers");
}

TEST_F(StoreListTest, KindWordShowsOnlyInMixedSections) {
    // Kind 9 has no kind word, so its label has to be hidden even in a mixed section.
    auto sticker = makePack("hearts", 1), font = makePack("serif", 4), odd = makePack("odd", 9);
    auto mixed = makeSection(StoreItem::kMixedSection, "Trending");
    mixed->arrayItems = {sticker, font, odd};
    auto list = showList(mixed);
    EXPECT_EQ(cellAt(*list, 0)->lblType->text(), "Sticker");
    EXPECT_FALSE(cellAt(*list, 0)->lblType->isHidden());
    EXPECT_EQ(cellAt(*list, 1)->lblType->text(), "Font");
    EXPECT_TRUE(cellAt(*list, 2)->lblType->isHidden());

    // The same list now turns to a plain section. Row 0 showed "Sticker" before, so its label must
    // be actively hidden and not just left as it was.
    AppDelegate::shared()->arrFonts = std::vector<std::shared_ptr<StickerClass>>{font};
    list->item = makeSection(4, "Fonts");
    driver_->settle();
    showAgain();
    EXPECT_EQ(list->tblView->numberOfRows(0), 1);
    EXPECT_TRUE(cellAt(*list, 0)->lblType->isHidden());
}

TEST_F(StoreListTest, SearchFiltersByEitherNameIgnoringCaseAndRestoresTheBanner) {
    // "pop" finds the first pack by both of its names and the third by its display name alone;
    // "hearts" matches by neither.
    AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{
        makePack("POP ART", 1, 0, "Pop Art"), makePack("hearts", 1, 0, "Hearts"),
        makePack("cats", 1, 0, "Popular Cats")};
    auto list = showList(makeSection(1, "Stickers"));
    EXPECT_NE(list->tblView->tableHeaderView(), nullptr);
    EXPECT_NE(list->btnTableHeader->backgroundImageForState(ui::StateNormal), nullptr) << "the banner has its picture";

    driver_->tap(list->tfSearch);
    driver_->typeText("pop");
    driver_->settle();
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"Pop Art", "Popular Cats"}));
    EXPECT_EQ(list->tblView->tableHeaderView(), nullptr);

    // Three backspaces empty the field again. All rows must return in their first order, not only
    // those the search had kept.
    driver_->typeText("\b\b\b");
    driver_->settle();
    EXPECT_EQ(shownNames(*list), (std::vector<std::string>{"Pop Art", "Hearts", "Popular Cats"}));
    EXPECT_NE(list->tblView->tableHeaderView(), nullptr);
}

// A download's progress is drawn on the row that shows its pack now, not on
// the position the pack had when the download started.
TEST_F(StoreListTest, ProgressIsDrawnOnTheRowOfItsPackAfterASearch) {
    auto first = makePack("alpha", 1), second = makePack("beta", 1), third = makePack("gamma", 1);
    AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{first, second, third};
    auto list = showList(makeSection(1, "Stickers"));

    driver_->tap(list->tfSearch);
    driver_->typeText("gam");
    driver_->settle();
    ASSERT_EQ(shownNames(*list), std::vector<std::string>{"gamma"});

    // refreshRowOfPack is handed the pack alone, so the new progress has to be on the pack before
    // the call. Gamma began at row 2 and is now at row 0, where 0.5 must show as 50.
    third->progress = 0.5f;
    list->refreshRowOfPack(third.get());
    EXPECT_EQ(rowLook(*list, 0), "ring");
    EXPECT_DOUBLE_EQ(cellAt(*list, 0)->circleProgress->value(), 50);

    // A pack the search hides draws nowhere.
    first->progress = 0.3f;
    list->refreshRowOfPack(first.get());
    EXPECT_EQ(rowLook(*list, 0), "ring");
    EXPECT_DOUBLE_EQ(cellAt(*list, 0)->circleProgress->value(), 50);
}

TEST_F(StoreListTest, FailedDownloadPutsTheRowBackToGetAndSaysSo) {
    auto pack = makePack("hearts", 1, 0.6f);
    AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{pack};
    auto list = showList(makeSection(1, "Stickers"));
    ASSERT_EQ(rowLook(*list, 0), "ring");

    // No download runs here: the test plays the installer's part. Progress goes to 0 before the
    // end is reported, since the row's look follows it and 0.6 means a ring.
    pack->progress = 0;
    list->downloadFinished(pack.get(), false);
    EXPECT_EQ(rowLook(*list, 0), "GET");
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), "Fail to download.");
}

TEST_F(StoreListTest, TappingARowOrItsOpenButtonOpensTheDetailSheetOfThatPack) {
    auto installed = makePack("hearts", 1, 1), other = makePack("cats", 1);
    makeFolder(*installed);
    // The installed pack is put second, so a sheet that simply took the first row's pack would be
    // noticed.
    AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{other, installed};
    auto list = showList(makeSection(1, "Stickers"));

    // "OPEN" takes no touches: the tap reaches the row.
    driver_->tap(cellAt(*list, 1)->btnDownload);
    driver_->advance(1);
    auto sheet = presentedSheet(*list);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sticker, installed);
    // The list must remember the pack as well, because the sheet's download click,
    // storeDetailDownloadClick, passes no pack to it.
    EXPECT_EQ(list->stickerToDownload, installed);
}

TEST_F(StoreListTest, CategoryJumpOpensThePackOneSecondLaterAndOnlyAKnownOne) {
    auto font = makePack("serif", 4);
    font->strId = "42";
    AppDelegate::shared()->arrFonts = std::vector<std::shared_ptr<StickerClass>>{makePack("sans", 4), font};
    auto list = showList(makeSection(4, "Fonts"));

    // No font has the id "7". The wait of 1.5 seconds goes past the one-second delay, so a sheet
    // that was merely late would be seen.
    list->goToCategoryWithId("7", 4);
    driver_->advance(1.5);
    EXPECT_EQ(presentedSheet(*list), nullptr);

    list->goToCategoryWithId("42", 4);
    // The two steps enclose the delay: nothing may show at 0.9 seconds, and the sheet must be
    // there at 1.2.
    driver_->advance(0.9);
    EXPECT_EQ(presentedSheet(*list), nullptr);
    driver_->advance(0.3);
    auto sheet = presentedSheet(*list);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sticker, font);
}

TEST_F(StoreListTest, WithoutASectionTheTitleIsEmptyAndTheRowsStay) {
    AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{makePack("hearts", 1)};
    auto list = showList(makeSection(1, "Stickers"));
    ASSERT_EQ(list->tblView->numberOfRows(0), 1);
    list->item = nullptr;
    showAgain();
    EXPECT_EQ(list->lblTitle->text(), "");
    EXPECT_EQ(list->tblView->numberOfRows(0), 1);
}

// Without the store home, the home's "Store" falls back to the shared list.
TEST_F(StoreListTest, HomeStoreButtonPushesTheSharedListOnTheStickerPacks) {
    auto storeHome = ui::ScreenFactory::makerFor("Store", "StoreViewController");
    // Registering an empty maker takes the store home away, which forces the fallback this test is
    // about.
    ui::ScreenFactory::registerScreen("Store", "StoreViewController", nullptr);
    struct Restore {
        ui::ScreenFactory::Maker maker;
        // The registry outlives the test, so the maker is put back in a destructor, which also
        // runs when a failed ASSERT leaves early. If there was no maker before, nothing is put
        // back.
        ~Restore() {
            if (maker) ui::ScreenFactory::registerScreen("Store", "StoreViewController", maker);
        }
    } restore{storeHome};
    // Both lists are filled, so finding "hearts" in the first row shows that the sticker section
    // was chosen.
    AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{makePack("hearts", 1)};
    AppDelegate::shared()->arrFonts = std::vector<std::shared_ptr<StickerClass>>{makePack("serif", 4)};
    auto home = std::make_shared<HomeSelectionViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(home);
    driver_->show(navigation);
    driver_->tap(driver_->findByTitle("Store"));
    driver_->advance(1);
    auto shared = AppDelegate::shared()->storeListViewController;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(navigation->topViewController(), shared);
    auto list = std::dynamic_pointer_cast<StoreListViewController>(shared);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->item, nullptr);
    EXPECT_EQ(list->item->sectionType, 1);
    ASSERT_NE(cellAt(*list, 0), nullptr);
    EXPECT_EQ(cellAt(*list, 0)->lblName->text(), "hearts");

    // Back home and again: the same list, pushed once.
    driver_->tap(list->btnBack);
    driver_->advance(1);
    driver_->tap(driver_->findByTitle("Store"));
    driver_->advance(1);
    // Two controllers are the home and the list; a third would mean the list was pushed on top of
    // itself.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController(), shared);
}

}  // namespace
}  // namespace velta::storetest
