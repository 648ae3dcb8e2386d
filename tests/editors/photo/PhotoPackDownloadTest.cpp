// Downloading a listed filter pack from inside the photo editor's filter
// panel, through the store's installer, against a local HTTP server: the
// pack lands in Documents/FILTER with its Filters row and its items show at
// once; a hostile or missing zip installs nothing, shows "Fail to
// download." and offers the pack again; the overlay's "Cancel" stops a
// slow download at once; offline, only the toast shows; a pack of a kind
// no folder belongs to is refused and writes nothing.

#include <fstream>

#include "kit/PackCategoryStrip.h"
#include "kit/PackInstaller.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/DBController.h"
#include "model/StoragePaths.h"
#include "platform/foundation/FileUtil.h"
#include "platform/net/Reachability.h"
#include "tests/editors/photo/PhotoEditorFixture.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/TestHttpServer.h"

namespace velta::phototest {
namespace {

namespace fs = std::filesystem;
using ziptest::ZipEntry;

// The helpers build on one another: servedPack puts a zip on the local server and returns the
// catalogue entry that points at it, openFilterPack lists that entry and selects its category in
// the editor, and download taps the offer and waits for the shared installer. The tests then
// compare three places that have to agree: the files under Documents, the filter rows in the
// database and the state of the panel.
class PhotoPackDownloadTest : public PhotoEditorTest {
protected:
    void SetUp() override {
        PhotoEditorTest::SetUp();
        // Forced, so that the tests do not depend on the network of the machine they run on; the
        // offline test swaps this value once its editor is open.
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    }
    void TearDown() override {
        // The installer is shared and outlives the test, so its work is waited for before the
        // override is lifted and the base fixture is torn down.
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        net::Reachability::setOverride(std::nullopt);
        PhotoEditorTest::TearDown();
    }

    // A filter pack of one look, made of the built-in COLOR pack's first.
    std::vector<ZipEntry> filterPack(const std::string& top) {
        auto color = StoragePaths::documents() / "FILTER" / "COLOR";
        // A file that cannot be read becomes an empty string here, so the pack would still be
        // zipped, with an empty entry in that place.
        auto read = [](const fs::path& file) { return foundation::readFile(file).value_or(""); };
        // For "FILM" the entries are FILM/, FILM/FILM.png, FILM/THUMB/1.JPG and FILM/LUT/1.png.
        // The top folder is a parameter, so a zip can be served under one name and unpack to
        // another.
        return {{top + "/", ""},
                {top + "/" + top + ".png", read(color / "COLOR.png")},
                {top + "/THUMB/1.JPG", read(color / "THUMB" / "1.JPG")},
                {top + "/LUT/1.png", read(color / "LUT" / "1.png")}};
    }
    std::shared_ptr<StickerClass> servedPack(const std::string& name, uint64_t itemType,
                                            const std::optional<std::vector<ZipEntry>>& entries) {
        // Without entries nothing is put on the server, but the pack still gets its address, so
        // the download asks for a file that is not there. With entries, pack.zip is a scratch
        // file, written anew by the next such call.
        if (entries) {
            EXPECT_TRUE(ziptest::writeZip(dir() / "pack.zip", *entries));
            server_.setFile(name + ".zip", foundation::readFile(dir() / "pack.zip").value_or(""));
        }
        auto pack = std::make_shared<StickerClass>();
        pack->strName = name;
        pack->strUrl = server_.url("/files/") + name + ".zip";
        pack->itemType = itemType;
        pack->strCount = "1";
        return pack;
    }
    fs::path dir() { return container().root(); }

    std::shared_ptr<ImageEditorViewController> openFilterPack(const std::shared_ptr<StickerClass>& pack) {
        AppDelegate::shared()->arrFilters = std::vector<std::shared_ptr<StickerClass>>{pack};
        auto editor = openEditor(gradientPhoto(300, 300));
        if (!editor) return nullptr;
        tapTool(*editor, "Filter");
        // The place in the strip is looked up by name instead of being assumed. A helper that
        // returns a value cannot use ASSERT, so a failure is recorded with EXPECT and null goes
        // back for the caller to assert on.
        auto position = PackCategoryStrip::position(editor->arrayFilterCategory, pack->strName.value_or(""));
        EXPECT_TRUE(position);
        if (!position) return nullptr;
        editor->collectionVwFilterCategory->scrollToItem({0, int(*position)}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        driver_->tap(editor->collectionVwFilterCategory->cellForItem({0, int(*position)}));
        driver_->advance(1);
        return editor;
    }
    // Returns once the installer is idle and the driver has advanced, so the caller can check
    // files and panel right away. It fits downloads that end by themselves; the cancel test has to
    // tap the button itself.
    void download(ImageEditorViewController& editor) {
        EXPECT_FALSE(editor.btnFilterDownload->isHidden()) << "no download offer";
        driver_->tap(editor.btnFilterDownload->btnDownload);
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        driver_->advance(1);
    }
    static bool listed(const std::string& name) {
        auto rows = DBController::getCategoryFilter();
        return std::find(rows.begin(), rows.end(), name) != rows.end();
    }

    testsupport::TestHttpServer server_;
};

TEST_F(PhotoPackDownloadTest, ADownloadedFilterPackShowsItsItemsAtOnce) {
    auto pack = servedPack("FILM", 2, filterPack("FILM"));
    auto editor = openFilterPack(pack);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->collectionVwFilters->numberOfItems(0), 0) << "no items before the install";
    download(*editor);

    auto folder = StoragePaths::documents() / "FILTER" / "FILM";
    EXPECT_TRUE(fs::is_regular_file(folder / "LUT" / "1.png"));
    // The downloaded zip stays beside the unpacked folder after a successful install.
    EXPECT_TRUE(fs::is_regular_file(StoragePaths::documents() / "FILTER" / "FILM.zip"));
    EXPECT_TRUE(listed("FILM"));
    EXPECT_EQ(pack->progress, 1);
    EXPECT_TRUE(editor->processingView->isHidden());
    EXPECT_TRUE(editor->btnFilterDownload->isHidden());
    EXPECT_EQ(PackCategoryStrip::nameAt(editor->arrayFilterCategory, editor->selectedFilterCategory), "FILM");
    // The pack holds one look but two items are expected: F1 for the look and one more beside it.
    ASSERT_EQ(editor->collectionVwFilters->numberOfItems(0), 2);
    tapIn(editor->viewFilter, "F1");
    EXPECT_TRUE(editor->lutImageForFilter);
}

TEST_F(PhotoPackDownloadTest, AFailedDownloadInstallsNothingAndOffersThePackAgain) {
    struct Case {
        const char* name;
        std::optional<std::vector<ZipEntry>> entries;
    };
    const Case cases[] = {
        {"a climbing entry", std::vector<ZipEntry>{{"FILM/", ""}, {"FILM/../../escaped.png", "x"}}},
        {"another top folder", filterPack("OTHER")},
        {"a zip that is not there", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pack = servedPack("FILM", 2, c.entries);
        auto editor = openFilterPack(pack);
        ASSERT_TRUE(editor);
        download(*editor);
        EXPECT_EQ(ui::Toast::text(), "Fail to download.");
        EXPECT_FALSE(fs::exists(StoragePaths::documents() / "FILTER" / "FILM"));
        // In the second case the zip is served as FILM.zip but holds OTHER/, so neither the
        // expected folder nor the one named inside the zip may appear.
        EXPECT_FALSE(fs::exists(StoragePaths::documents() / "FILTER" / "OTHER"));
        // Unpacked in Documents/FILTER, the entry FILM/../../escaped.png would climb out of FILM
        // and then out of FILTER, and land as Documents/escaped.png.
        EXPECT_FALSE(fs::exists(StoragePaths::documents() / "escaped.png"));
        EXPECT_FALSE(listed("FILM"));
        EXPECT_EQ(pack->progress, 0);
        EXPECT_TRUE(editor->processingView->isHidden());
        EXPECT_FALSE(editor->btnFilterDownload->isHidden()) << "the card offers the pack again at once";
        // The category offers the download again.
        ui::Toast::dismiss();
        tapIn(editor->viewFilter, "FILM");
        EXPECT_FALSE(editor->btnFilterDownload->isHidden());
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

// A server that sends the zip in slow pieces: the overlay's "Cancel" frees
// the editor at once, and the stopped download installs nothing and is
// offered again, without a failure message.
TEST_F(PhotoPackDownloadTest, TheOverlaysCancelStopsASlowDownload) {
    auto pack = servedPack("FILM", 2, filterPack("FILM"));
    // Same served file, but the query asks for pieces of 64 with a delay of 2000 ms. At that pace
    // a zip of 6400 bytes takes 100 pieces and about 200 seconds, so the wait of 10 below cannot
    // succeed merely because the download finished.
    pack->strUrl = server_.url("/files/FILM.zip?chunk=64&delayMs=2000");
    auto editor = openFilterPack(pack);
    ASSERT_TRUE(editor);
    driver_->tap(editor->btnFilterDownload->btnDownload);
    driver_->advance(0.2);
    ASSERT_FALSE(editor->processingView->isHidden()) << "the overlay covers the editor";
    auto cancel = driver_->findByTitle("Cancel");
    ASSERT_TRUE(cancel) << "the overlay has no stop control";
    // A button titled "Cancel" could belong to another view, so it must also sit inside the
    // overlay.
    ASSERT_TRUE(cancel->isDescendantOf(editor->processingView.get()));
    driver_->tap(cancel);
    // Checked before the driver advances or the installer is waited for: the overlay has to go
    // with the tap itself, not with the end of the download.
    EXPECT_TRUE(editor->processingView->isHidden()) << "the editor is free at once";
    EXPECT_TRUE(PackInstaller::shared().waitUntilIdle(10)) << "the download went on";
    driver_->advance(1);
    EXPECT_NE(ui::Toast::text(), "Fail to download.");
    EXPECT_FALSE(fs::exists(StoragePaths::documents() / "FILTER" / "FILM"));
    EXPECT_FALSE(listed("FILM"));
    // Below 1 is enough here, since some of the zip may have arrived before the stop; the failed
    // downloads above expect exactly 0.
    EXPECT_LT(pack->progress, 1);
    EXPECT_FALSE(editor->btnFilterDownload->isHidden()) << "the card offers the pack again at once";
    tapIn(editor->viewFilter, "FILM");
    EXPECT_FALSE(editor->btnFilterDownload->isHidden()) << "the pack is offered again";
}

TEST_F(PhotoPackDownloadTest, OfflineOrOfAnUnknownKindNothingIsWritten) {
    auto pack = servedPack("FILM", 2, filterPack("FILM"));
    auto editor = openFilterPack(pack);
    ASSERT_TRUE(editor);
    // The connection drops after the panel has opened, so the offer is still there for download to
    // tap.
    net::Reachability::setOverride(net::ReachabilityStatus::NotReachable);
    download(*editor);
    EXPECT_EQ(ui::Toast::text(), "Internet connection is unavailable.");
    EXPECT_FALSE(fs::exists(StoragePaths::documents() / "FILTER" / "FILM.zip"));
    ui::Toast::dismiss();

    // A pack of no known kind would have gone to Documents/<name>.zip.
    net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    // The zip is well formed and its top folder matches the name, which leaves the item type 9 as
    // the reason for the refusal. The pack is not in the strip, so the editor's handler is called
    // directly.
    auto other = servedPack("ODD", 9, filterPack("ODD"));
    editor->storeMatirialDownloadClicked(other);
    EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
    driver_->advance(1);
    EXPECT_EQ(ui::Toast::text(), "Fail to download.");
    EXPECT_FALSE(fs::exists(StoragePaths::documents() / "ODD.zip"));
    EXPECT_FALSE(fs::exists(StoragePaths::documents() / "ODD"));
    EXPECT_TRUE(editor->processingView->isHidden());
}

}  // namespace
}  // namespace velta::phototest
