// The store list and the detail sheet driving real installs: zips served by
// a local server, the one installer unpacking them into the container.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "store/StorePackLists.h"
#include "store/StoreDetailViewController.h"
#include "tests/store/StoreScreenTest.h"

namespace velta::storetest {
namespace {

class StoreListInstallTest : public StoreScreenTest {
protected:
    // A sticker pack served whole; `slow` sends it in small pieces with pauses.
    std::shared_ptr<StickerClass> served(const std::string& name, bool slow = false) {
        auto p = servedPack(name, 1, zipBytes(picturePack(name)));
        if (slow) *p->strUrl += "?chunk=64&delayMs=40";
        p->strDisplayName = name;
        return p;
    }
    void useStickers(std::vector<std::shared_ptr<StickerClass>> packs) {
        AppDelegate::shared()->arrStickers = std::move(packs);
    }
    size_t zipRequests(const std::string& name) {
        size_t n = 0;
        for (const auto& r : server_.requests()) n += r.path == "/files/" + name + ".zip";
        return n;
    }
    bool idle() { return PackInstaller::shared().waitUntilIdle(20); }
};

TEST_F(StoreListInstallTest, GetShowsTheRingThenOpenOnceInstalled) {
    auto pack = served("hearts");
    useStickers({pack});
    auto list = showList(makeSection(1, "Stickers"));
    ASSERT_EQ(rowLook(*list, 0), "GET");

    driver_->tap(cellAt(*list, 0)->btnDownload);
    EXPECT_EQ(rowLook(*list, 0), "ring");
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);  // the button's tap is not the row's
    ASSERT_TRUE(idle());
    driver_->settle();
    EXPECT_EQ(rowLook(*list, 0), "OPEN");
    EXPECT_FLOAT_EQ(pack->progress, 1);
    EXPECT_TRUE(fs::is_directory(documents() / "STICKER" / "hearts"));
    EXPECT_EQ(count(DBController::getCategoryStickers(), "hearts"), 1u);
}

// Taps that come while the pack installs (a stale row button, the sheet's
// button) start nothing more.
TEST_F(StoreListInstallTest, ASecondTapWhileTheInstallRunsDoesNothing) {
    auto pack = served("hearts", true);
    useStickers({pack});
    auto list = showList(makeSection(1, "Stickers"));
    driver_->tap(cellAt(*list, 0)->btnDownload);
    ASSERT_EQ(rowLook(*list, 0), "ring");

    list->btnDownload(0);
    list->storeDetailDownloadClick(true);
    list->storeDetailDownloadClick(false);
    ASSERT_TRUE(idle());
    driver_->settle();
    EXPECT_EQ(zipRequests("hearts"), 1u);
    EXPECT_EQ(count(DBController::getCategoryStickers(), "hearts"), 1u);
    EXPECT_EQ(rowLook(*list, 0), "OPEN");
}

TEST_F(StoreListInstallTest, AFailedInstallPutsBackGetAndSaysFailToDownload) {
    auto bytes = zipBytes(picturePack("hearts"));
    auto pack = servedPack("hearts", 1, bytes.substr(0, bytes.size() / 2));
    pack->strDisplayName = "hearts";
    useStickers({pack});
    auto list = showList(makeSection(1, "Stickers"));
    driver_->tap(cellAt(*list, 0)->btnDownload);
    ASSERT_TRUE(idle());
    driver_->settle();
    EXPECT_EQ(rowLook(*list, 0), "GET");
    EXPECT_FLOAT_EQ(pack->progress, 0);
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), "Fail to download.");
    EXPECT_FALSE(fs::exists(documents() / "STICKER" / "hearts"));
    EXPECT_EQ(count(DBController::getCategoryStickers(), "hearts"), 0u);
}

// While a pack downloads, a new list puts another pack at its old row: the
// progress and the end are drawn on the pack's new row only.
TEST_F(StoreListInstallTest, ProgressFollowsThePackWhenTheRowsChange) {
    auto alpha = served("alpha"), beta = served("beta"), gamma = served("gamma", true);
    useStickers({alpha, beta, gamma});
    auto list = showList(makeSection(1, "Stickers"));
    driver_->tap(cellAt(*list, 2)->btnDownload);
    ASSERT_EQ(rowLook(*list, 2), "ring");

    useStickers({gamma, alpha, beta});
    showAgain();
    ASSERT_EQ(cellAt(*list, 0)->lblName->text(), "gamma");
    bool ringOnNewRow = false, oldRowTouched = false;
    loop().runUntil([&] {
        ringOnNewRow |= rowLook(*list, 0) == "ring";
        oldRowTouched |= rowLook(*list, 2) != "GET";
        return !PackInstaller::shared().isInstalling(*gamma);
    }, 20);
    loop().drain();
    EXPECT_TRUE(ringOnNewRow);
    EXPECT_FALSE(oldRowTouched);
    EXPECT_EQ(rowLook(*list, 0), "OPEN");
    EXPECT_EQ(rowLook(*list, 2), "GET");
}

// The same when a search moves the row.
TEST_F(StoreListInstallTest, ProgressFollowsThePackThroughASearch) {
    auto alpha = served("alpha"), beta = served("beta"), gamma = served("gamma", true);
    useStickers({alpha, beta, gamma});
    auto list = showList(makeSection(1, "Stickers"));
    driver_->tap(cellAt(*list, 2)->btnDownload);
    driver_->advance(0.5);
    driver_->tap(list->tfSearch);
    driver_->typeText("gam");
    driver_->settle();
    ASSERT_EQ(cellAt(*list, 0)->lblName->text(), "gamma");
    ASSERT_TRUE(idle());
    driver_->settle();
    EXPECT_EQ(rowLook(*list, 0), "OPEN");

    driver_->typeText("\b\b\b");
    driver_->settle();
    EXPECT_EQ(rowLook(*list, 0), "GET");
    EXPECT_EQ(rowLook(*list, 1), "GET");
    EXPECT_EQ(rowLook(*list, 2), "OPEN");
}

TEST_F(StoreListInstallTest, TheSheetsButtonInstallsThroughTheListAndItsRingEnds) {
    auto pack = served("hearts", true);
    useStickers({pack});
    auto list = showList(makeSection(1, "Stickers"));
    driver_->tap(cellAt(*list, 0));
    driver_->advance(1);
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto sheet = std::dynamic_pointer_cast<StoreDetailViewController>(presented->topViewController());
    ASSERT_NE(sheet, nullptr);

    driver_->tap(sheet->btnDownload);
    EXPECT_TRUE(sheet->isPolling());
    EXPECT_FALSE(sheet->circleProgressView->isHidden());
    ASSERT_TRUE(idle());
    driver_->advance(0.05);
    EXPECT_FALSE(sheet->isPolling());
    EXPECT_TRUE(sheet->circleProgressView->isHidden());
    EXPECT_TRUE(sheet->viewButton->isHidden());
    EXPECT_TRUE(fs::is_directory(documents() / "STICKER" / "hearts"));
    EXPECT_EQ(rowLook(*list, 0), "OPEN");
}

}  // namespace
}  // namespace velta::storetest

namespace velta::storetest {
namespace {

// The pack lists the list fetches itself, answered by the local server.
class StoreListFetchTest : public StoreScreenTest {
protected:
    // Answers `endpoint` with rows of `names`; with a `gate`, not before the
    // test opens it (or ten seconds pass), so what shows while the answer
    // is on its way can be checked on a machine of any speed.
    void answer(const std::string& endpoint, const std::vector<std::string>& names,
                std::shared_ptr<std::atomic<bool>> gate = nullptr) {
        foundation::Json result = foundation::Json::array();
        for (size_t i = 0; i < names.size(); ++i)
            result.push_back({{"id", std::to_string(i + 1)}, {"categoryName", names[i]}, {"displayName", names[i]},
                              {"description", ""}, {"count", "3"}, {"date", ""}, {"isColor", "1"}, {"isGIF", "0"}});
        auto body = foundation::Json{{"Url", server_.url("/files/")}, {"Result", result}}.dump();
        server_.onPost("/post/velta/api/" + endpoint, [body, gate](const auto&) {
            for (int waited = 0; gate && !*gate && waited < 10000; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return testsupport::TestHttpServer::Answer{200, "application/json", body};
        });
    }
    std::vector<std::string> rowNames(StoreListViewController& list) {
        std::vector<std::string> names;
        for (const auto& p : list.currentRows()) names.push_back(p->strName.value_or(""));
        return names;
    }
};

TEST_F(StoreListFetchTest, AnEmptyKindIsFetchedBehindABlockingMessage) {
    auto gate = std::make_shared<std::atomic<bool>>(false);
    answer("getFilter", {"VINTAGE", "NOIR"}, gate);
    auto list = showList(makeSection(2, "Filters"));
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(ui::ProgressHUD::text(), "Fetching Filters..");
    *gate = true;
    ASSERT_TRUE(loop().runUntil([&] { return list->tblView->numberOfRows(0) == 2; }, 20));
    driver_->advance(1);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(rowNames(*list), (std::vector<std::string>{"VINTAGE", "NOIR"}));
}

// The start-up's five answers: a list showing a kind keeps that kind's rows
// whichever answer comes last, also when the answers come before it is shown.
TEST_F(StoreListFetchTest, OtherKindsAnswersNeverReplaceTheRows) {
    answer("getSticker", {"hearts"});
    answer("getFont", {"SERIF", "SANS"});
    auto list = std::dynamic_pointer_cast<StoreListViewController>(
        ui::ScreenFactory::instantiate("Store", "StoreListViewController"));
    ASSERT_NE(list, nullptr);
    list->item = makeSection(1, "Stickers");
    int answered = 0;
    list->prefetchData();
    StorePackLists::fetch(4, [&](uint64_t, bool) { ++answered; });
    ASSERT_TRUE(loop().runUntil([&] { return answered == 1 && AppDelegate::shared()->arrStickers &&
                                              !AppDelegate::shared()->arrStickers->empty(); }, 20));
    EXPECT_EQ(rowNames(*list), std::vector<std::string>{"hearts"});

    navigation_ = std::make_shared<ui::NavigationController>(list);
    driver_->show(navigation_);
    EXPECT_EQ(rowNames(*list), std::vector<std::string>{"hearts"});
    StorePackLists::fetch(4, [&](uint64_t, bool) { ++answered; });
    ASSERT_TRUE(loop().runUntil([&] { return answered == 2; }, 20));
    driver_->settle();
    EXPECT_EQ(rowNames(*list), std::vector<std::string>{"hearts"});
    EXPECT_EQ(list->tblView->numberOfRows(0), 1);
}

}  // namespace
}  // namespace velta::storetest
