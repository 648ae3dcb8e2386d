/*
 * Checks the pack detail sheet as opened from a store list: what it shows for a pack's state, how
 * it follows a download, how it closes and how it loads a GIF preview. The sheet and the test
 * share one pack record, and the sheet polls its progress. The tests therefore write
 * pack->progress themselves, advance the driver so that a poll runs, and then read which of the
 * button, the ring and the installed label is visible.
 */
#include "platform/net/ImageCache.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/Window.h"
#include "store/StoreDetailViewController.h"
#include "tests/store/StoreScreenTest.h"
#include "tests/support/TestHttpServer.h"

namespace velta::storetest {
namespace {

// Takes the presenter's place as delegate and only notes each request, so no download starts and
// the test alone decides the progress.
class Recorder : public StoreDetailDelegate {
public:
    void storeDetailDownloadClick(bool download) override { asks.push_back(download); }
    std::vector<bool> asks;
};

class StoreDetailTest : public StoreScreenTest {
protected:
    // Presents the sheet for `pack` the way the store list does and lets it open.
    std::shared_ptr<StoreDetailViewController> openSheet(std::shared_ptr<StickerClass> pack) {
        // Replaces the whole sticker list with this one pack before the list screen is made, so
        // each call starts from a fresh list.
        AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{pack};
        list_ = showList(makeSection(1, "Stickers"));
        // openStickerDetail takes no argument; the pack reaches it through stickerToDownload,
        // which must be set first.
        list_->stickerToDownload = pack;
        list_->openStickerDetail();
        driver_->advance(1);
        // The sheet is the top controller of a presented navigation controller, which may hang on
        // the outer navigation or on the list, so both are tried. If neither has it the result is
        // null, and callers must check before use.
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
        if (!navigation) navigation = std::dynamic_pointer_cast<ui::NavigationController>(list_->presentedViewController());
        EXPECT_NE(navigation, nullptr);
        return navigation ? std::dynamic_pointer_cast<StoreDetailViewController>(navigation->topViewController())
                          : nullptr;
    }
    bool shows(const ui::ViewPtr& view) { return !view->isHidden(); }
    // Where the open sheet rests: 30 points below the safe area. Tests compare the top constraint
    // with it to tell whether the sheet has moved.
    double top() const { return foundation::Device::current().safeAreaInsets.top + 30; }

    std::shared_ptr<StoreListViewController> list_;
};

TEST_F(StoreDetailTest, FirstPollShowsTheStateOfThePack) {
    struct Case {
        float progress;
        bool folder;
        bool button, ring, polling;
    };
    // A folder on disk outweighs a progress of 0, and only a progress between 0 and 1 shows the
    // ring and keeps the poll running.
    const Case cases[] = {
        {0, false, true, false, false},   // downloadable
        {0, true, false, false, false},   // folder present: installed
        {1, true, false, false, false},   // installed
        {0.3f, false, false, true, true}, // downloading
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        // The name joins progress and folder flag, as in "pack0.000000" and "pack0.000000f", so a
        // folder made for one case is not found by another.
        auto pack = makePack("pack" + std::to_string(c.progress) + (c.folder ? "f" : ""), 1, c.progress);
        if (c.folder) makeFolder(*pack);
        auto sheet = openSheet(pack);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(shows(sheet->viewButton), c.button);
        EXPECT_EQ(shows(sheet->circleProgressView), c.ring);
        EXPECT_EQ(shows(sheet->lblInstalled), !c.button && !c.ring) << "an installed pack says so";
        EXPECT_EQ(sheet->isPolling(), c.polling);
        EXPECT_DOUBLE_EQ(sheet->conViewBgTop->constant(), top());
        // The sheet has to be gone before the next case presents its own.
        sheet->dismissClicked();
        driver_->advance(1);
    }
}

TEST_F(StoreDetailTest, DownloadAsksThePresenterAndFollowsTheProgressToTheEnd) {
    auto pack = makePack("hearts", 1);
    auto sheet = openSheet(pack);
    ASSERT_NE(sheet, nullptr);
    auto recorder = std::make_shared<Recorder>();
    sheet->delegate = recorder;
    EXPECT_EQ(sheet->btnDownload->title(), "FREE");

    driver_->tap(sheet->btnDownload);
    // Comparing the whole list also proves that one tap asked exactly once.
    EXPECT_EQ(recorder->asks, std::vector<bool>{true});
    // Plays the installer's part. The ring counts in percent, so 0.25 must show as 25.
    pack->progress = 0.25f;
    driver_->advance(0.02);
    EXPECT_TRUE(shows(sheet->circleProgressView));
    EXPECT_FALSE(shows(sheet->viewButton));
    EXPECT_DOUBLE_EQ(sheet->circleProgress->value(), 25);

    EXPECT_FALSE(shows(sheet->lblInstalled));

    pack->progress = 1;
    driver_->advance(0.02);
    EXPECT_FALSE(shows(sheet->circleProgressView));
    EXPECT_FALSE(shows(sheet->viewButton));
    EXPECT_FALSE(sheet->isPolling());
    // The button's place says the pack is installed.
    EXPECT_TRUE(shows(sheet->lblInstalled));
    EXPECT_EQ(sheet->lblInstalled->text(), "Installed");
}

// A failure reaches the sheet as a progress that falls back to 0 with no folder present; the next
// poll must then offer the button again and stop.
TEST_F(StoreDetailTest, FailedDownloadBringsTheButtonBack) {
    auto pack = makePack("hearts", 1, 0.5f);
    auto sheet = openSheet(pack);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isPolling());
    pack->progress = 0;
    driver_->advance(0.02);
    EXPECT_TRUE(shows(sheet->viewButton));
    EXPECT_FALSE(shows(sheet->circleProgressView));
    EXPECT_FALSE(shows(sheet->lblInstalled));
    EXPECT_FALSE(sheet->isPolling());
}

// A sheet closed while its pack downloads stops polling and goes away.
TEST_F(StoreDetailTest, ClosingTheSheetStopsItsPoll) {
    auto pack = makePack("hearts", 1, 0.5f);
    // Watches the sheet without keeping it alive. The inner scope drops the test's own reference,
    // so the pointer expires only if no timer or presenter still holds the sheet.
    std::weak_ptr<StoreDetailViewController> weak;
    {
        auto sheet = openSheet(pack);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->isPolling());
        weak = sheet;
        driver_->tap(sheet->viewDismiss);
        driver_->advance(1);
        EXPECT_FALSE(sheet->isPolling());
        EXPECT_EQ(navigation_->presentedViewController(), nullptr);
        EXPECT_EQ(list_->presentedViewController(), nullptr);
    }
    driver_->advance(1);
    EXPECT_TRUE(weak.expired());
    pack->progress = 0.7f;
    driver_->advance(1);  // nothing left to poll
}

// Drags by a share of the sheet's own height: 0.3 must spring back to the resting place, 0.7 must
// dismiss.
TEST_F(StoreDetailTest, DragClosesOnlyPastHalfTheSheet) {
    struct Case {
        double fraction;
        bool closes;
    };
    for (const auto& c : {Case{0.3, false}, Case{0.7, true}}) {
        SCOPED_TRACE(c.fraction);
        auto sheet = openSheet(makePack("hearts", 1));
        ASSERT_NE(sheet, nullptr);
        double height = sheet->conViewBgHeight->constant();
        foundation::Point from{200, top() + 200};
        driver_->drag(from, {from.x, from.y + height * c.fraction});
        driver_->advance(1);
        bool presented = navigation_->presentedViewController() || list_->presentedViewController();
        EXPECT_EQ(presented, !c.closes);
        // Only a sheet that stayed open needs closing before the next pass.
        if (!c.closes) {
            EXPECT_DOUBLE_EQ(sheet->conViewBgTop->constant(), top());
            sheet->dismissClicked();
            driver_->advance(1);
        }
    }
}

TEST_F(StoreDetailTest, ADragStartingOnTheDismissAreaNeverMovesTheSheet) {
    auto sheet = openSheet(makePack("hearts", 1));
    ASSERT_NE(sheet, nullptr);
    auto start = driver_->centerOf(sheet->viewDismiss);
    auto touch = driver_->touchDown(start);
    ASSERT_NE(touch, nullptr);
    // Ten moves of 30 points carry the finger 300 points down. The touch is cancelled afterwards,
    // not lifted, so it does not end as a tap on the dismiss area.
    for (int i = 1; i <= 10; ++i) driver_->touchMove(touch, {start.x, start.y + 30.0 * i});
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop->constant(), top());
    driver_->touchCancel(touch);
}

// A GIF preview plays; its bytes come through the picture cache, whose size
// cap refuses an oversized preview (the sheet then shows none).
TEST_F(StoreDetailTest, GifPreviewAnimatesAndOversizedOneIsRefused) {
    testsupport::TestHttpServer server;
    // Frames are 40 by 20, which is why the preview's height must later be half the width it is
    // given.
    auto frame = [](double r) { return graphics::Image::filled(40, 20, graphics::Color::rgba(r, 0, 0)); };
    auto gif = graphics::ImageCodec::encodeGIF(*graphics::Image::animated({frame(1), frame(0.2)}, {0.1, 0.1}));
    ASSERT_TRUE(gif);
    server.setFile("hearts_Full_GIF.gif", std::string(gif.bytes.begin(), gif.bytes.end()));

    auto pack = makePack("hearts", 1);
    pack->strIsGif = "1";
    pack->strThumbImageUrl = server.url("/files/hearts_Full_GIF.gif");
    auto sheet = openSheet(pack);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return sheet->imageView->image() != nullptr; }));
    EXPECT_TRUE(sheet->imageView->image()->isAnimated());
    EXPECT_TRUE(sheet->imageView->isAnimating());
    double width = sheet->sv->bounds().width();
    EXPECT_DOUBLE_EQ(sheet->imageView->frame().size.height, width / 2);
    sheet->dismissClicked();
    driver_->advance(1);

    auto& cache = net::ImageCache::shared();
    auto oldCap = cache.maxPictureBytes;
    cache.maxPictureBytes = 64;
    auto big = makePack("big", 1);
    big->strIsGif = "1";
    // The query gives the same file a new address, so the copy loaded for the first sheet does not
    // answer for it.
    big->strThumbImageUrl = server.url("/files/hearts_Full_GIF.gif?big=1");
    auto refused = openSheet(big);
    ASSERT_NE(refused, nullptr);
    // A refused picture never sets image, so the wait ends when the view has no address left to
    // load.
    foundation::RunLoop::main().runUntil([&] { return !server.requests().empty() && refused->imageView->loadingURL().empty(); }, 2);
    // The cache is shared by the whole process; a cap left at 64 bytes would refuse pictures in
    // later tests.
    cache.maxPictureBytes = oldCap;
    EXPECT_EQ(refused->imageView->image(), nullptr);
    // The refused preview's view is taken out of the sheet altogether, not left in it blank.
    EXPECT_EQ(refused->imageView->superview(), nullptr);
}

}  // namespace
}  // namespace velta::storetest
