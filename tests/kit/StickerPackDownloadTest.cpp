// Downloading a store sticker pack from inside the sticker picker, against
// the real local back end program.

#include <filesystem>

#include "kit/StoreMatirialDownloadView.h"
#include "platform/foundation/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Toast.h"
#include "tests/kit/StickerPickerFixture.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/BackendProcess.h"

namespace velta::pickertest {
namespace {

// The tests put one pack into the app's store list, open the picker on it, tap its download button
// and compare the screen, the pack's progress, the database's category list and the sticker
// folder. The pack's addresses point at the test's own BackendProcess, so that object has to live
// until the transfer is over. storePack() comes before open(), because it sets the shared
// AppDelegate list and index that the picker opens on. Reachability is process-wide as well: SetUp
// forces WiFi and TearDown takes the override away.
class StickerPackDownloadTest : public StickerPickerTest {
protected:
    void SetUp() override {
        StickerPickerTest::SetUp();
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    }
    void TearDown() override {
        // The override is static and would outlast this fixture, so it is dropped here before
        // another test can inherit it.
        net::Reachability::setOverride(std::nullopt);
        StickerPickerTest::TearDown();
    }

    // A store pack as the store lists it (addresses hold the plain names, as
    // the back end's list answers give them), served by the back end under `zip`.
    std::shared_ptr<StickerClass> storePack(const testsupport::BackendProcess& backend, const std::string& name,
                                            const std::string& zip) {
        auto pack = std::make_shared<StickerClass>();
        pack->strName = name;
        std::string base = backend.origin() + "/velta/content/stickers/";
        // The zip is named apart from the pack so that a test can list "PARTY TIME" but point its
        // download at something else, such as "NO SUCH PACK.zip".
        pack->strUrl = base + zip;
        pack->strThumbImageUrl = base + name + "_Full.jpeg";
        pack->strColor = "1";
        pack->strIsGif = "0";
        pack->strCount = "12";
        pack->itemType = 1;
        // The list is replaced, not extended, so this pack is its single entry. The caller gets
        // the same object back, which is how the tests can watch `progress` while the download
        // runs.
        AppDelegate::shared()->arrStickers = std::vector<std::shared_ptr<StickerClass>>{pack};
        AppDelegate::shared()->stickerStoreIndex = 3;  // after the three built-in packs
        return pack;
    }

    void tapDownload() {
        auto button = driver_->findByAccessibilityValue("StoreMatirialDownload");
        // ASSERT_TRUE leaves only this helper: without a button the failure is recorded, nothing
        // is tapped and the calling test runs on.
        ASSERT_TRUE(button) << "no download button shows";
        driver_->tap(button);
    }

    // Pumps the loop until the transfer and install are over.
    bool waitUntil(const std::function<bool()>& done) {
        // The answer is taken before settling: false means `done` still did not hold when the
        // limit of 60 ran out, even if it comes true during settle().
        bool ok = loop().runUntil(done, 60);
        settle(0.2);
        return ok;
    }

    static bool installed(const std::string& name) {
        // Names are compared exactly, in the spelling of strName ("PARTY TIME"), not that of the
        // picker's title ("Party Time").
        auto list = DBController::getCategoryStickers();
        return std::find(list.begin(), list.end(), name) != list.end();
    }
};

TEST_F(StickerPackDownloadTest, DownloadingAPackFillsItsGrid) {
    testsupport::BackendProcess backend;
    auto pack = storePack(backend, "PARTY TIME", "PARTY TIME.zip");
    auto picker = open(std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->lblTitle->text(), "Party Time");
    EXPECT_TRUE(picker->collectionViewCategory->isHidden()) << "a pack not installed shows its preview";
    ASSERT_TRUE(waitUntil([&] { return picker->imageThumb->image() != nullptr; })) << backend.log();
    EXPECT_FALSE(picker->tblView->isHidden());
    EXPECT_EQ(picker->btnFilterDownload->lblDownload->text(), "Download");

    tapDownload();
    // This has to be checked before the wait below. That wait ends as soon as the view is hidden,
    // so it would pass at once if the view had never been shown.
    EXPECT_FALSE(picker->processingView->isHidden());
    ASSERT_TRUE(waitUntil([&] { return picker->processingView->isHidden(); })) << backend.log();
    EXPECT_EQ(pack->progress, 1.0f);
    EXPECT_TRUE(installed("PARTY TIME"));
    auto folder = StickerPickerFiles::stickerFolder() / "PARTY TIME";
    EXPECT_TRUE(fs::is_regular_file(folder / "Main/1.png"));

    // The grid takes the preview's place only after the picker's reselect delay, so the test waits
    // that long plus half a second.
    settle(NewStickerViewController::kReselectDelay + 0.5);
    EXPECT_FALSE(picker->collectionViewCategory->isHidden()) << "the grid replaces the preview";
    EXPECT_TRUE(picker->tblView->isHidden());
    EXPECT_TRUE(labelled("PARTY TIME 1"));

    tapLabelled("PARTY TIME 1");
    // The delegate given to open() was not kept, so one the test can read is set before the
    // selection is finished.
    auto delegate = std::make_shared<RecordingDelegate>();
    picker->setDeletage(delegate);
    picker->finishStickerSelection();
    settle();
    ASSERT_EQ(delegate->batches.size(), 1u);
    ASSERT_EQ(delegate->batches[0].size(), 1u);
    // The delivered sticker carries the path of the installed file, not the store address the pack
    // came from.
    EXPECT_EQ(delegate->batches[0][0]->strUrl, (folder / "Main/1.png").string());
}

TEST_F(StickerPackDownloadTest, AFailedDownloadInstallsNothingAndOffersThePackAgain) {
    // The back end's own content plus a zip whose entry climbs out of the
    // sticker folder.
    testsupport::TempDir content;
    fs::create_directories(content / "stickers");
    // The ordinary entries stand before the climbing one, so an install that merely stopped at the
    // third entry could leave a "PARTY TIME" folder behind. "../escaped.png" would land beside the
    // sticker folder, which is why the loop below looks in its parent.
    ASSERT_TRUE(ziptest::writeZip(content / "stickers" / "evil.zip",
                                  {{"PARTY TIME/", ""}, {"PARTY TIME/Thumb/1.png", "x"}, {"../escaped.png", "x"}}));
    // The category "PARTY TIME" is tied to evil.zip, so the second case asks for "PARTY TIME.zip"
    // and the first case's name matches no entry.
    testsupport::BackendProcess::writeManifest(
        content.path(), "stickers",
        foundation::Json::array({foundation::Json{{"id", "9"}, {"categoryName", "PARTY TIME"}, {"isColor", "1"},
                                                  {"isGIF", "0"}, {"zip", "evil.zip"}}}));
    // Built after the zip and the manifest are written. `content` is declared earlier and so
    // destroyed later, which keeps the folder in place for the back end's whole life.
    testsupport::BackendProcess backend({.content = content.path()});

    const std::pair<const char*, const char*> cases[] = {
        {"missing zip", "NO SUCH PACK.zip"},
        {"zip entry outside its folder", "PARTY TIME.zip"},
    };
    for (const auto& [what, zip] : cases) {
        auto pack = storePack(backend, "PARTY TIME", zip);
        auto picker = open(std::make_shared<RecordingDelegate>());
        ASSERT_TRUE(picker);
        tapDownload();
        ASSERT_TRUE(waitUntil([&] { return picker->processingView->isHidden(); })) << what << backend.log();
        settle(0.5);
        EXPECT_EQ(pack->progress, 0.0f) << what;
        EXPECT_FALSE(installed("PARTY TIME")) << what;
        EXPECT_FALSE(fs::exists(StickerPickerFiles::stickerFolder() / "PARTY TIME")) << what;
        EXPECT_FALSE(fs::exists(StickerPickerFiles::stickerFolder().parent_path() / "escaped.png")) << what;
        EXPECT_TRUE(picker->collectionViewCategory->isHidden()) << what;
        EXPECT_FALSE(picker->btnFilterDownload->viewDownload->isHidden()) << what << ": the offer stays";
        // The sheet must be gone before the next round, since open() fails while home_ still
        // presents something.
        picker->dismissClicked();
        settle();
    }
}

TEST_F(StickerPackDownloadTest, ClosingTheSheetDuringTheTransferStillInstalls) {
    testsupport::BackendProcess backend;
    auto pack = storePack(backend, "COMIC BOOM", "COMIC BOOM.zip");
    auto picker = open(std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(picker);
    tapDownload();
    picker->dismissClicked();
    settle();
    ASSERT_EQ(home_->presentedViewController(), nullptr);
    // The test gives up its own reference, so the install cannot lean on it. That is also why the
    // wait below watches the pack and not the picker's processingView.
    picker.reset();
    ASSERT_TRUE(waitUntil([&] { return pack->progress == 1.0f; })) << backend.log();
    EXPECT_TRUE(installed("COMIC BOOM"));

    auto again = open(std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->lblTitle->text(), "Comic Boom");
    EXPECT_FALSE(again->collectionViewCategory->isHidden()) << "the next opening shows the pack installed";
    EXPECT_TRUE(labelled("COMIC BOOM 1"));
}

TEST_F(StickerPackDownloadTest, WithoutAConnectionOnlyTheToastShows) {
    testsupport::BackendProcess backend;
    auto pack = storePack(backend, "PARTY TIME", "PARTY TIME.zip");
    // 0.25 is neither the 0 of a failed download nor the 1 of a finished one, so a reset or a
    // started transfer would show as a change.
    pack->progress = 0.25f;
    auto picker = open(std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(picker);
    // The connection goes only after the picker is open, so the tap is the first step to meet it.
    net::Reachability::setOverride(net::ReachabilityStatus::NotReachable);
    tapDownload();
    settle(0.1);
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), "Internet connection is unavailable.");
    EXPECT_TRUE(picker->processingView->isHidden());
    EXPECT_EQ(pack->progress, 0.25f);
    EXPECT_EQ(backend.log().find("PARTY TIME"), std::string::npos) << "nothing was requested";
}

}  // namespace
}  // namespace velta::pickertest
