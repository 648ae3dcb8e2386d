// The store home against the real local back end: sections, banner tiles,
// "see all", installs seen from every store screen, the banner timer, and
// the catalogue cache when the back end cannot answer.

#include "store/StoreViewController.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "app/AppDelegate.h"
#include "home/HomeSelectionViewController.h"
#include "kit/BannerCollectionViewCell.h"
#include "kit/HomeTableViewCell.h"
#include "platform/system/EventRecorder.h"
#include "store/PagingCollectionViewLayout.h"
#include "store/StoreCatalogue.h"
#include "store/StoreDetailViewController.h"
#include "store/StorePackLists.h"
#include "tests/store/StoreScreenTest.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/LogCapture.h"

namespace velta::storetest {
namespace {

using Answer = testsupport::TestHttpServer::Answer;

// The store home's tests share one path: choose where the back end is, call openStore, then reach
// a tile through row and tile, tap it and read what opened through sheet or the navigation stack.
// The back end has to be chosen before openStore, because the screen asks for its catalogue as it
// opens.
class StoreHomeTest : public StoreScreenTest {
protected:
    // Replaces the setting made in SetUp, which points at server_, with the address of a real back
    // end process. The process object must outlive the requests, so tests keep it as a local for
    // their whole run.
    void useBackend(const testsupport::BackendProcess& backend) {
        foundation::Settings::setForTesting(foundation::Json{{"backEnd", backend.origin()}});
    }
    // The home screen stands for the main stack; the store home is pushed on it.
    std::shared_ptr<StoreViewController> openStore(bool waitForCatalogue = true) {
        // Each call builds a new root and a new navigation stack, so a test can open the store
        // once per case without screens left over from the case before.
        auto root = std::make_shared<ui::ViewController>();
        AppDelegate::shared()->tabBarController = root;
        navigation_ = std::make_shared<ui::NavigationController>(root);
        driver_->show(navigation_);
        auto store = std::dynamic_pointer_cast<StoreViewController>(
            ui::ScreenFactory::instantiate("Store", "StoreViewController"));
        EXPECT_NE(store, nullptr);
        navigation_->pushViewController(store, false);
        driver_->settle();
        if (waitForCatalogue) {
            // Sections appear once a catalogue is there, so a count above 0 ends the wait, with 20
            // s as the limit. Tests whose back end gives no catalogue pass false, since this wait
            // would then fail.
            EXPECT_TRUE(loop().runUntil([&] { return store->tablView->numberOfSections() > 0; }, 20));
            driver_->settle();
        }
        return store;
    }
    // The pack lists the app fetches at start-up.
    void prefetchLists() {
        // Waits for five answers, one per pack list. The callback's flag is ignored, so a list
        // that failed counts as answered too.
        int answered = 0;
        StorePackLists::prefetchData([&](uint64_t, bool) { ++answered; });
        ASSERT_TRUE(loop().runUntil([&] { return answered == 5; }, 20));
    }
    // The index found in arrayStore is used as the table's section number, which holds because the
    // table shows the sections in that order. With several sections of one type the first wins;
    // with none the test is marked failed and -1 comes back.
    int sectionOfType(int64_t type) {
        const auto& store = *AppDelegate::shared()->arrayStore;
        for (size_t i = 0; i < store.size(); ++i)
            if (store[i]->sectionType == type) return static_cast<int>(i);
        ADD_FAILURE() << "no section of type " << type;
        return -1;
    }
    // Scrolls the section's row into view and gives its collection.
    std::shared_ptr<ui::CollectionView> row(StoreViewController& store, int section) {
        // Scrolling and settling come first because a table has cells just for the rows near the
        // screen, and the row's collection lives in such a cell.
        store.tablView->scrollToItem({section, 0}, ui::ScrollPositionCenteredVertically, false);
        driver_->settle();
        return store.rowCollection(section);
    }
    // Gives the cell of one tile, scrolled into view first for the same reason as the row. The
    // result is null when there is no cell or it is of another class, so callers check it before
    // use.
    std::shared_ptr<BannerCollectionViewCell> tile(ui::CollectionView& collection, int item) {
        collection.scrollToItem({0, item}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        return std::dynamic_pointer_cast<BannerCollectionViewCell>(collection.cellForItem({0, item}));
    }
    // A sheet is a navigation controller with the detail screen on top, and it may be presented by
    // the navigation stack or by the screen on top of it, so both are asked in that order. Null
    // means no pack sheet is open.
    std::shared_ptr<StoreDetailViewController> sheet() {
        for (auto* presenter : {static_cast<ui::ViewController*>(navigation_.get()), navigation_->topViewController().get()}) {
            auto presented = std::dynamic_pointer_cast<ui::NavigationController>(presenter->presentedViewController());
            if (presented) return std::dynamic_pointer_cast<StoreDetailViewController>(presented->topViewController());
        }
        return nullptr;
    }
    void closeSheet() {
        auto open = sheet();
        ASSERT_NE(open, nullptr);
        // Calls the handler directly instead of tapping a button, then lets a second pass so that
        // the dismissal has ended before the next tap.
        open->dismissClicked();
        driver_->advance(1);
    }
};

TEST_F(StoreHomeTest, ShowsTheBackEndsSectionsInOrderWithHeadingsAndTiles) {
    testsupport::BackendProcess backend;
    useBackend(backend);
    auto store = openStore();
    const auto& sections = *AppDelegate::shared()->arrayStore;
    // This equality also backs sectionOfType, which takes an index in arrayStore for a section of
    // the table.
    ASSERT_EQ(store->tablView->numberOfSections(), static_cast<int>(sections.size()));
    EXPECT_EQ(sections.front()->sectionType, StoreItem::kBannerSection);

    int stickers = sectionOfType(1);
    // The header is asked for directly from the screen, so it needs no scrolling into view.
    auto header = std::dynamic_pointer_cast<HomeHeaderFooterView>(store->viewForHeader(*store->tablView, stickers));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->lblTitle->text(), "Stickers");
    EXPECT_EQ(header->btnSettings->title(), "See All");

    auto stickerRow = row(*store, stickers);
    ASSERT_NE(stickerRow, nullptr);
    size_t packs = sections[stickers]->arrayItems.size();
    // The row has one tile more than the section has packs: with 6 packs there are 7 tiles, and
    // the last, at index 6, is the "More" tile read below.
    ASSERT_EQ(stickerRow->numberOfItems(0), static_cast<int>(packs) + 1);
    auto first = tile(*stickerRow, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lblTitle->text(), "Party Time");  // the pack's name, capitalised
    auto more = tile(*stickerRow, static_cast<int>(packs));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->lblTitle->text(), "More");

    // The banner row cycles its packs over 5000 tiles and pages by whole tiles.
    int bannerSection = sectionOfType(StoreItem::kBannerSection);
    auto banner = row(*store, bannerSection);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->numberOfItems(0), 5000);
    const auto& bannerPacks = sections[bannerSection]->arrayItems;
    // Tile n shows pack n modulo the pack count. With 3 packs this is tile 4, and 4 % 3 = 1, so it
    // must carry the name of pack 1. The check needs a banner of at least two packs.
    auto cycled = tile(*banner, static_cast<int>(bannerPacks.size()) + 1);
    ASSERT_NE(cycled, nullptr);
    EXPECT_EQ(cycled->lblTitle->text(), bannerPacks[1]->strDisplayName.value_or("?"));
    auto paging = std::dynamic_pointer_cast<PagingCollectionViewLayout>(banner->collectionViewLayout());
    ASSERT_NE(paging, nullptr);
    EXPECT_EQ(paging->velocityThresholdPerPage(), 2.0);
    EXPECT_EQ(paging->numberOfItemsPerPage(), 1.0);
    auto firstTile = banner->layoutAttributesForItem({0, 0});
    ASSERT_TRUE(firstTile);
    // One page is a tile's width plus 15, the distance from one resting place to the next.
    double page = firstTile->frame.width() + 15;
    banner->setContentOffset({2.3 * page, 0});
    // The row stands at 2.3 pages and is flicked with velocity 5, and must come to rest on exactly
    // page 5. The proposed offset passed in is {0, 0}, so the answer has to come from the current
    // offset and the velocity.
    EXPECT_NEAR(paging->targetContentOffset({0, 0}, {5, 0}).x, 5 * page, 1e-6);
}

// Black-box check 1: a banner pack opens its sheet, "see all" opens the
// listing, and a pack installed there shows installed on every store screen.
TEST_F(StoreHomeTest, BannerOpensThePackSheetSeeAllOpensTheListAndAnInstallShowsEverywhere) {
    testsupport::BackendProcess backend;
    useBackend(backend);
    // Has to come before the tap on the banner: the sheet's record is looked up in arrStickers,
    // which this fills.
    prefetchLists();
    auto store = openStore();
    int bannerSection = sectionOfType(StoreItem::kBannerSection);
    auto banner = row(*store, bannerSection);
    ASSERT_NE(banner, nullptr);
    const auto& bannerPacks = (*AppDelegate::shared()->arrayStore)[bannerSection]->arrayItems;
    ASSERT_FALSE(bannerPacks.empty());
    // The rest of the test looks for this pack among the stickers, so the banner's first pack must
    // be of the sticker kind.
    ASSERT_EQ(bannerPacks[0]->itemType, 1u);
    auto partyTile = tile(*banner, 0);
    ASSERT_NE(partyTile, nullptr);
    driver_->tap(partyTile);
    driver_->advance(1);
    auto open = sheet();
    ASSERT_NE(open, nullptr);
    // The sheet shows the sticker list's own record of that pack.
    auto& stickers = *AppDelegate::shared()->arrStickers;
    auto party = std::find_if(stickers.begin(), stickers.end(), [](auto& p) { return p->strName == "PARTY TIME"; });
    ASSERT_NE(party, stickers.end());
    // Compares pointers, not contents. Sharing one record is what lets an install started on one
    // screen show on the others.
    EXPECT_EQ(open->sticker, *party);
    // A visible viewButton stands for a pack that can still be downloaded; after the install below
    // the same view must be hidden.
    EXPECT_FALSE(open->viewButton->isHidden()) << "not installed yet";
    closeSheet();

    // "See All" of the sticker section opens a new list of that section.
    int stickerSection = sectionOfType(1);
    store->tablView->scrollToItem({stickerSection, 0}, ui::ScrollPositionCenteredVertically, false);
    driver_->settle();
    // The button is found by its accessibility label, which names the section, since the visible
    // title "See All" is not particular to one section.
    auto seeAll = driver_->findAll([](const ui::View& v) { return v.accessibilityLabel() == "See All Stickers"; });
    ASSERT_FALSE(seeAll.empty());
    driver_->tap(seeAll.front());
    driver_->advance(1);
    auto list = std::dynamic_pointer_cast<StoreListViewController>(navigation_->topViewController());
    ASSERT_NE(list, nullptr);
    // The app also holds a list screen of its own in storeListViewController; "See All" must push
    // a different one.
    EXPECT_NE(list, AppDelegate::shared()->storeListViewController);
    // The list gets the very section object held in arrayStore, so both screens work on the same
    // pack records.
    EXPECT_EQ(list->item, (*AppDelegate::shared()->arrayStore)[stickerSection]);
    EXPECT_EQ(list->lblTitle->text(), "stickers");

    // Finds the pack's row by name, as its place in the list is up to the back end. Row i of the
    // table shows arrayData[i], and -1 is left when the name is missing.
    int row = -1;
    for (int i = 0; i < list->tblView->numberOfRows(0); ++i)
        if (list->arrayData[i]->strName == "PARTY TIME") row = i;
    ASSERT_GE(row, 0);
    driver_->tap(cellAt(*list, row)->btnDownload);
    // Waits up to 60 s for the installer, then settles so that the cell has caught up before its
    // look is read.
    ASSERT_TRUE(PackInstaller::shared().waitUntilIdle(60));
    driver_->settle();
    EXPECT_EQ(rowLook(*list, row), "OPEN");
    EXPECT_TRUE(fs::is_directory(documents() / "STICKER" / "PARTY TIME"));

    // Back on the store home: the banner's sheet and the section tile's sheet
    // both show the pack installed (no button, no ring).
    navigation_->popViewController(false);
    driver_->settle();
    // Written with this-> because the local int named row hides the helper method here. The tile
    // is fetched anew, as the earlier cell may have been reused while the list was on top.
    driver_->tap(tile(*this->row(*store, bannerSection), 0));
    driver_->advance(1);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->viewButton->isHidden());
    EXPECT_TRUE(sheet()->circleProgressView->isHidden());
    closeSheet();
    auto stickerRow = this->row(*store, stickerSection);
    ASSERT_NE(stickerRow, nullptr);
    driver_->tap(tile(*stickerRow, 0));
    driver_->advance(1);
    ASSERT_NE(sheet(), nullptr);
    // Confirms that the section's first tile is the pack just installed, otherwise the hidden
    // button below would prove nothing about it.
    EXPECT_EQ(sheet()->sticker->strName, "PARTY TIME");
    EXPECT_TRUE(sheet()->viewButton->isHidden());
    closeSheet();
}

// Follows an install begun from a section tile, where the home screen itself keeps track of the
// pack being downloaded. No pack lists are fetched first, unlike in the test above.
TEST_F(StoreHomeTest, SheetFromASectionTileInstallsThePackThroughTheHome) {
    testsupport::BackendProcess backend;
    useBackend(backend);
    auto store = openStore();
    int filters = sectionOfType(2);
    auto filterRow = row(*store, filters);
    ASSERT_NE(filterRow, nullptr);
    driver_->tap(tile(*filterRow, 0));
    driver_->advance(1);
    ASSERT_NE(sheet(), nullptr);
    auto pack = sheet()->sticker;
    // The tap alone must have set both fields, before any download starts: the record, and its
    // place as section and tile, here tile 0 of the filter section.
    EXPECT_EQ(store->stickerToDownload, pack);
    EXPECT_EQ(store->indexPathForDownload, (ui::IndexPath{filters, 0}));
    driver_->tap(sheet()->btnDownload);
    ASSERT_TRUE(PackInstaller::shared().waitUntilIdle(60));
    driver_->advance(1);
    // The pack was taken from the sheet before the download, so a progress of 1 shows that the
    // install wrote to that same record and not to a copy.
    EXPECT_FLOAT_EQ(pack->progress, 1);
    // A filter pack ends up as a zip file under FILTER, while the sticker pack in the test above
    // became a folder under STICKER.
    EXPECT_TRUE(fs::is_regular_file(documents() / "FILTER" / (*pack->strName + ".zip")));
    EXPECT_TRUE(sheet()->viewButton->isHidden());
}

// Banner tiles: a pack kind opens the record found in that kind's list, a
// section link opens that section, a web address opens only when it is
// http(s), and links to nothing do nothing.
TEST_F(StoreHomeTest, BannerTilesLeadWhereTheirTypeSays) {
    auto known = makePack("hearts", 1);
    known->strId = "55";
    // The wanted record is second in the list, so code that just opened the first sticker would
    // fail the check on known.
    AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{makePack("cats", 1), known};
    // Makes a banner tile whose strCategoryId is the link's target: a pack's strId for a pack
    // kind, or a sectionId for a section link. The tile's own strId plays no part in the expected
    // results.
    auto bannerTile = [](uint64_t type, const std::string& categoryId, const std::string& url = "") {
        auto p = makePack("tile", type);
        p->strCategoryId = categoryId;
        if (!url.empty()) p->strUrl = url;
        return p;
    };
    struct Case {
        const char* name;
        std::shared_ptr<StickerClass> tile;
        const char* opens;  // "sheet", "list", "web" or ""
    };
    // Hits and misses come in pairs: id 55 is in the sticker list and 56 is not, section 9 exists
    // and 10 does not. The last case keeps the good id 55 but has type 42, so a matching id alone
    // must open nothing.
    const Case cases[] = {
        {"sticker pack by id", bannerTile(1, "55"), "sheet"},
        {"sticker id not in the list", bannerTile(1, "56"), ""},
        {"section by id", bannerTile(102, "9"), "list"},
        {"section id unknown", bannerTile(102, "10"), ""},
        {"web page", bannerTile(101, "", "https://velta.example/news"), "web"},
        {"local file address", bannerTile(101, "", "file:///etc/passwd"), ""},
        {"script address", bannerTile(101, "", "javascript:alert(1)"), ""},
        {"unknown kind", bannerTile(42, "55"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bannerSection = makeSection(StoreItem::kBannerSection, "featured");
        bannerSection->arrayItems = {c.tile};
        auto linked = makeSection(1, "stickers");
        linked->sectionId = 9;
        AppDelegate::shared()->arrayStore = std::vector<std::shared_ptr<StoreItem>>{bannerSection, linked};
        // The sections go into the cache as well as into arrayStore, so the store has something to
        // show although the address set next gives no catalogue.
        StoreCatalogue::storeSections(*AppDelegate::shared()->arrayStore);
        foundation::Settings::setForTesting(foundation::Json{{"backEnd", "http://127.0.0.1:1"}});
        auto store = openStore(false);
        // Drops the events of earlier cases; otherwise the address opened by the web case would be
        // counted for the cases after it.
        sys::EventRecorder::shared().clear();
        auto banner = row(*store, 0);
        ASSERT_NE(banner, nullptr);
        // Tile 3 of a banner with one pack shows pack 3 % 1 = 0, so this also covers taps on tiles
        // beyond the first round.
        driver_->tap(tile(*banner, 3));  // the 4th tile cycles back to the one pack
        driver_->advance(1);
        // Sorts the outcome by three signs, a later one overriding an earlier: a sheet is open,
        // another screen is on top of the store, an address was handed to the system. An empty
        // string means the tap did nothing.
        std::string opened = sheet() ? "sheet" : "";
        if (navigation_->topViewController() != store) opened = "list";
        auto events = sys::EventRecorder::shared().eventsOfKind("openURL");
        if (!events.empty()) opened = "web";
        EXPECT_EQ(opened, c.opens);
        if (opened == "sheet") {
            // The sheet must show the record from the sticker list, not the tile's own, which
            // bears the name "tile" and another id.
            EXPECT_EQ(sheet()->sticker, known);
            closeSheet();
        }
        if (opened == "list") {
            auto list = std::dynamic_pointer_cast<StoreListViewController>(navigation_->topViewController());
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->item->sectionId, 9);
            EXPECT_EQ(list->item->sectionName, "stickers");
        }
    }
}

// An empty banner row shows one placeholder that leads nowhere; an empty
// pack section's placeholder opens its list; a section of an unknown type
// has a heading and no row.
TEST_F(StoreHomeTest, EmptyAndUnknownSectionsAreSafe) {
    // Three sections without packs: 0 is the banner, 1 is backgrounds of type 3, and 2 has type 7,
    // which the store has no row for. The indexes below refer to this order.
    AppDelegate::shared()->arrayStore = std::vector<std::shared_ptr<StoreItem>>{
        makeSection(StoreItem::kBannerSection, "featured"), makeSection(3, "backgrounds"), makeSection(7, "later")};
    StoreCatalogue::storeSections(*AppDelegate::shared()->arrayStore);
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", "http://127.0.0.1:1"}});
    auto store = openStore(false);
    ASSERT_EQ(store->tablView->numberOfSections(), 3);
    auto banner = row(*store, 0);
    ASSERT_NE(banner, nullptr);
    // With no packs there is nothing to cycle through, so the row has a single tile instead of
    // 5000.
    ASSERT_EQ(banner->numberOfItems(0), 1);
    driver_->tap(tile(*banner, 0));
    driver_->advance(1);
    EXPECT_EQ(navigation_->topViewController(), store);
    EXPECT_EQ(sheet(), nullptr);
    store->changeBanner();  // a tick over an empty banner row
    // A height of 0 is how the unknown section goes without a row, while its heading keeps the 60
    // points.
    EXPECT_EQ(store->heightForRow(*store->tablView, {2, 0}), 0.0);
    EXPECT_EQ(store->heightForHeader(*store->tablView, 2), 60.0);

    auto backgrounds = row(*store, 1);
    ASSERT_NE(backgrounds, nullptr);
    // The same count as for a filled section, packs plus one: 0 + 1 = 1, and that one tile leads
    // to the list.
    ASSERT_EQ(backgrounds->numberOfItems(0), 1);
    driver_->tap(tile(*backgrounds, 0));
    driver_->advance(1);
    auto list = std::dynamic_pointer_cast<StoreListViewController>(navigation_->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item->sectionName, "backgrounds");
}

// The catalogue shown without a back end is the cached one; the banner
// advances a tile every 4 s while shown and stops when the screen goes,
// and its timer never keeps the closed screen alive.
TEST_F(StoreHomeTest, CachedCatalogueOfflineAndABannerTimerThatLivesOnlyWhileShown) {
    auto bannerSection = makeSection(StoreItem::kBannerSection, "featured");
    for (const char* name : {"one", "two", "three"}) bannerSection->arrayItems.push_back(makePack(name, 1));
    // Just the cache is filled here and the test leaves arrayStore alone, so the three packs found
    // there after opening came through the cache.
    StoreCatalogue::storeSections({bannerSection, makeSection(1, "stickers")});
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", "http://127.0.0.1:1"}});
    auto store = openStore(false);
    ASSERT_EQ(store->tablView->numberOfSections(), 2);
    EXPECT_EQ((*AppDelegate::shared()->arrayStore)[0]->arrayItems.size(), 3u);

    auto banner = row(*store, 0);
    ASSERT_NE(banner, nullptr);
    // Starts from a known place, so the offsets after each tick can be compared with whole steps.
    banner->setContentOffset({0, 0});
    driver_->settle();
    ASSERT_TRUE(store->isBannerTimerRunning());
    // One step is the left edge of tile 1 less the 15 that stays free to its left when the row
    // rests on it.
    auto step = banner->layoutAttributesForItem({0, 1})->frame.origin.x - 15;
    // 4.5 s takes in the tick at 4 s and leaves half a second for the scroll to end. The 4 s added
    // below make 8.5, past the tick at 8 and short of the one at 12.
    driver_->advance(4.5);
    EXPECT_NEAR(banner->contentOffset().x, step, 1);
    driver_->advance(4);
    EXPECT_NEAR(banner->contentOffset().x, 2 * step, 1);

    std::weak_ptr<StoreViewController> weak = store;
    // The timer is kept by the test so that it can still be asked whether it is valid after the
    // screen has gone. It must not own the screen, or the weak pointer below could not expire.
    auto timer = store->timer;
    navigation_->popViewController(false);
    driver_->settle();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isValid()) << "the timer stops when the screen disappears";
    // Popping gave up the navigation stack's reference and this gives up the test's. The 5 s that
    // follow are longer than the 4 s interval, so a tick left pending would have come due before
    // the check.
    store.reset();
    driver_->advance(5);
    EXPECT_TRUE(weak.expired()) << "nothing keeps the closed store home alive";
}

TEST_F(StoreHomeTest, CategoryJumpOpensTheFirstSectionOfTheKindAndThenThePack) {
    auto font = makePack("serif", 4);
    font->strId = "42";
    // The font with id 42 is second in the list, so the sheet must be chosen by id and not by
    // position.
    AppDelegate::shared()->arrFonts = std::vector<std::shared_ptr<StickerClass>>{makePack("sans", 4), font};
    auto fonts = makeSection(4, "fonts");
    StoreCatalogue::storeSections({makeSection(1, "stickers"), fonts});
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", "http://127.0.0.1:1"}});
    auto store = openStore(false);

    store->goToCategoryWithId("42", 3);  // type 3 is a filter: no filter section
    driver_->advance(1.5);
    EXPECT_EQ(navigation_->topViewController(), store);

    // The category type is one above the section type: 5 means the fonts, section type 4, just as
    // 3 above means the filters, type 2. The fonts section exists, so this call goes through.
    store->goToCategoryWithId("42", 5);
    // Long enough for two things in turn: the list is pushed, then the pack's sheet opens over it.
    driver_->advance(1.5);
    auto list = std::dynamic_pointer_cast<StoreListViewController>(navigation_->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item->sectionName, "fonts");
    // The sheet may hang on the navigation stack or on the list itself, so the second is asked
    // when the first has none.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
    if (!presented) presented = std::dynamic_pointer_cast<ui::NavigationController>(list->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto detail = std::dynamic_pointer_cast<StoreDetailViewController>(presented->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->sticker, font);
}

// Without a cached catalogue, a spinner stands in for the store while the
// answer is awaited, and a message when no catalogue came; the screen stays
// usable meanwhile.
TEST_F(StoreHomeTest, ASlowOrFailingBackEndShowsProgressThenAMessage) {
    struct Case {
        const char* what;
        Answer answer;
    };
    // Three ways to get no catalogue: an error status, 300000 arrays nested in one another, and
    // well-formed JSON that lacks the sections. Each must end in the same message and leave the
    // app running.
    const Case cases[] = {
        {"a failing back end", {500, "text/html", "<html>down</html>"}},
        {"an answer nested too deeply", {200, "application/json", std::string(300000, '[') + std::string(300000, ']')}},
        {"an answer without a catalogue", {200, "application/json", R"({"Status":0})"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Atomic because the test sets it while the server's handler is polling it from another
        // thread.
        std::atomic<bool> release{false};
        // Answers at the address SetUp put in the settings, as this test names no other back end.
        // The answer is held back until release is set, so the spinner can be looked at while the
        // request is still open.
        server_.onPost("/post/velta/api/getStore", [&](const auto&) {
            // 4000 rounds of 5 ms limit the wait to about 20 s, so the handler ends even if the
            // test never gets as far as setting release.
            for (int i = 0; i < 4000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return c.answer;
        });
        // Made before the store opens and anew for each case, so the line looked for below belongs
        // to this case's answer.
        testsupport::LogCapture log;
        auto store = openStore(false);
        ASSERT_NE(store->loadingStatus, nullptr);
        EXPECT_TRUE(store->loadingStatus->isFetching());
        EXPECT_EQ(store->loadingStatus->message(), "");
        // The status view lies over the screen, so it has to let touches through for the back
        // button to be reached.
        EXPECT_FALSE(store->loadingStatus->isUserInteractionEnabled());

        release = true;
        // Waits for the fetch to end rather than for sections, since none will come.
        ASSERT_TRUE(loop().runUntil([&] { return !store->loadingStatus->isFetching(); }, 20));
        driver_->settle();
        EXPECT_EQ(store->tablView->numberOfSections(), 0);
        EXPECT_EQ(store->loadingStatus->message(), StoreLoadingStatus::kFailureText);
        EXPECT_TRUE(log.contains("Store: the catalogue was not replaced")) << log.text();
        driver_->tap(store->backButton);
        driver_->advance(1);
        EXPECT_NE(navigation_->topViewController(), store) << "the back button still works";
    }
    // Once a catalogue arrives, neither shows.
    server_.onPost("/post/velta/api/getStore", [](const auto&) {
        return Answer{200, "application/json",
                      R"({"Url":"http://x/","Category":[{"id":"1","name":"stickers","type":"1","items":[]}]})"};
    });
    auto store = openStore(true);
    EXPECT_FALSE(store->loadingStatus->isFetching());
    EXPECT_EQ(store->loadingStatus->message(), "");
}

TEST_F(StoreHomeTest, HomeStoreButtonOpensTheStoreHome) {
    // The test is about the way into the store, not its content, so an address that gives no
    // catalogue will do and nothing is cached.
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", "http://127.0.0.1:1"}});
    auto home = std::make_shared<HomeSelectionViewController>();
    navigation_ = std::make_shared<ui::NavigationController>(home);
    driver_->show(navigation_);
    // Taps the button found by its title, so the home screen's own wiring is what pushes the
    // store, unlike openStore, which pushes it by hand.
    driver_->tap(driver_->findByTitle("Store"));
    driver_->advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<StoreViewController>(navigation_->topViewController()), nullptr);
}

}  // namespace
}  // namespace velta::storetest
