// Background packs downloaded from inside the template editor, against the
// real local back end program: the strip fills in place; a damaged pack,
// an unknown pack kind and a missing connection install nothing.

#include <algorithm>
#include <fstream>

#include "kit/StoreMatirialDownloadView.h"
#include "model/DBController.h"
#include "platform/net/Reachability.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/BackendProcess.h"
#include "tests/templates/editor/TemplateToolsFixture.h"

namespace velta::templatetest {

// Drives real downloads through the editor's background panel. Each test puts its pack in the
// store list first, then opens an editor with filled slots, taps the download, and checks the pack
// object, the BORDER folder, the category rows and the panel. Reachability is forced to WiFi, so
// the machine's own connection does not decide the result.
class TemplatePackDownloadTest : public TemplateToolsTest {
protected:
    void SetUp() override {
        TemplateToolsTest::SetUp();
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    }
    void TearDown() override {
        // The override is set through a static call and would outlive this test object, so it is
        // taken away before the base class tears down.
        net::Reachability::setOverride(std::nullopt);
        TemplateToolsTest::TearDown();
    }

    // A background pack as the store lists it, not installed.
    std::shared_ptr<StickerClass> listedPack(const testsupport::BackendProcess& backend, const std::string& name,
                                             uint64_t itemType = 3) {
        auto pack = std::make_shared<StickerClass>();
        pack->strName = name;
        // The name goes into the URL as it stands: "PATTERN PARTY" gives a path that ends in
        // "PATTERN PARTY.zip", space included.
        pack->strUrl = backend.origin() + "/velta/content/backgrounds/" + name + ".zip";
        pack->strCount = "6";
        pack->itemType = itemType;
        // Replaces the whole list, so this pack is the only one offered. The list and the caller
        // share one object, which is how a test can read `progress` after the download.
        AppDelegate::shared()->arrBorders = std::vector<std::shared_ptr<StickerClass>>{pack};
        return pack;
    }
    // Opens the background panel on the pack's tab and taps its download.
    void download(TemplateEditorViewController& editor, const std::string& name) {
        tapTool(editor, "Background");
        tapItem(*editor.collectionVwBackgroundCategory, name);
        // A fatal assertion in this helper leaves only the helper, not the calling test, so the
        // test's later checks still run and may fail as well.
        ASSERT_FALSE(editor.btnBackgroundDownload->isHidden()) << "the pack is offered";
        // An empty strip before the tap means that items counted later can only have come from the
        // download.
        EXPECT_EQ(editor.collectionVwBackgrounds->numberOfItems(0), 0);
        auto button = driver_->findByAccessibilityValue("StoreMatirialDownload");
        ASSERT_TRUE(button);
        driver_->tap(button);
    }
    bool waitForOverlay(TemplateEditorViewController& editor) {
        // The back end is a separate process, so the loop has to run until the answer arrives,
        // with a limit of 60. The result is taken before the extra half second, so a timeout is
        // still reported as false.
        bool done = loop().runUntil([&] { return editor.processingView->isHidden(); }, 60);
        driver_->advance(0.5);
        return done;
    }
    // Gives a count and not a yes or no, so a pack registered twice shows as 2 and fails a check
    // for 1.
    static long rows(const std::string& name) {
        auto names = DBController::getCategoryBorders();
        return std::count(names.begin(), names.end(), name);
    }
    fs::path borders() { return container().documents() / "BORDER"; }
};

TEST_F(TemplatePackDownloadTest, ADownloadedPackFillsTheStripWithoutReopeningThePanel) {
    testsupport::BackendProcess backend;
    auto pack = listedPack(backend, "PATTERN PARTY");
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    download(*editor, "PATTERN PARTY");
    // waitForOverlay returns at once when the overlay is hidden. Seeing it shown first proves that
    // the wait below ends with a download and not before one began.
    EXPECT_FALSE(editor->processingView->isHidden()) << "the overlay covers the editor";
    ASSERT_TRUE(waitForOverlay(*editor)) << backend.log();

    EXPECT_EQ(pack->progress, 1.0f);
    EXPECT_TRUE(fs::is_regular_file(borders() / "PATTERN PARTY" / "Main" / "1.png"));
    EXPECT_EQ(rows("PATTERN PARTY"), 1);
    EXPECT_TRUE(editor->isPanelOpen(editor->viewBackground));
    EXPECT_TRUE(editor->btnBackgroundDownload->isHidden());
    EXPECT_GT(editor->collectionVwBackgrounds->numberOfItems(0), 0);
    tapItem(*editor->collectionVwBackgrounds, "P1");
    EXPECT_TRUE(editor->viewTemplate->backgroundPattern()) << "an item of the new pack is laid at once";
}

TEST_F(TemplatePackDownloadTest, ADamagedPackLeavesNoFolderNoRowAndProgressZero) {
    testsupport::TempDir content;
    fs::create_directories(content / "backgrounds");
    // The last entry climbs two levels. From BORDER that leads to the parent of documents, from
    // BORDER/CLIMBING to documents itself, which is why escaped.png is looked for in two places
    // below.
    ASSERT_TRUE(ziptest::writeZip(content / "backgrounds" / "climbing.zip",
                                  {{"CLIMBING/", ""}, {"CLIMBING/Main/1.png", "x"}, {"../../escaped.png", "x"}}));
    // Starts with the signature of a zip entry and goes on as plain text, so looking at the first
    // bytes alone would not expose it. The temporary stream closes at the end of the statement,
    // before the back end starts.
    std::ofstream(content / "backgrounds" / "broken.zip") << "PK\x03\x04 this is not a whole archive";
    // No missing.zip is written, so the third pack is listed but has no file to fetch. The three
    // packs fail in different ways: a bad entry path, a broken archive and an absent file.
    testsupport::BackendProcess::writeManifest(
        content.path(), "backgrounds",
        foundation::Json::array({foundation::Json{{"id", "311"}, {"categoryName", "CLIMBING"}, {"count", "6"},
                                                  {"zip", "climbing.zip"}},
                                 foundation::Json{{"id", "312"}, {"categoryName", "BROKEN"}, {"count", "6"},
                                                  {"zip", "broken.zip"}},
                                 foundation::Json{{"id", "313"}, {"categoryName", "MISSING"}, {"count", "6"},
                                                  {"zip", "missing.zip"}}}));
    testsupport::BackendProcess backend({.content = content.path()});
    for (const char* name : {"CLIMBING", "BROKEN", "MISSING"}) {
        SCOPED_TRACE(name);
        auto pack = listedPack(backend, name);
        auto editor = filledEditor();
        ASSERT_TRUE(editor);
        download(*editor, name);
        ASSERT_TRUE(waitForOverlay(*editor)) << backend.log();
        // A failed download has to put progress back to 0, not leave it at the part already
        // received.
        EXPECT_EQ(pack->progress, 0.0f);
        EXPECT_EQ(editor->circleProgress->value(), 0.0) << "the ring goes back to 0";
        EXPECT_FALSE(fs::exists(borders() / name));
        EXPECT_FALSE(fs::exists(borders() / (std::string(name) + ".zip")));
        EXPECT_FALSE(fs::exists(container().documents() / "escaped.png"));
        EXPECT_FALSE(fs::exists(container().root() / "escaped.png"));
        EXPECT_EQ(rows(name), 0);
        EXPECT_TRUE(ui::Toast::isVisible());
        EXPECT_EQ(ui::Toast::text(), "Fail to download.");
        EXPECT_FALSE(editor->btnBackgroundDownload->isHidden()) << "the pack is offered again";
        EXPECT_EQ(editor->collectionVwBackgrounds->numberOfItems(0), 0);
        // Toast state is static. Without this the text from one pack could satisfy the check for
        // the next.
        ui::Toast::dismiss();
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(TemplatePackDownloadTest, AnUnknownPackKindIsRefusedBeforeAnyRequest) {
    testsupport::BackendProcess backend;
    // Kind 9 replaces the helper's default of 3; the name and URL are the same as in the
    // successful test, so only the kind can cause the refusal.
    auto pack = listedPack(backend, "PATTERN PARTY", 9);
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    download(*editor, "PATTERN PARTY");
    ASSERT_TRUE(waitForOverlay(*editor));
    EXPECT_EQ(pack->progress, 0.0f);
    EXPECT_EQ(ui::Toast::text(), "Fail to download.");
    EXPECT_FALSE(fs::exists(container().documents() / "PATTERN PARTY.zip"));
    EXPECT_FALSE(fs::exists(borders() / "PATTERN PARTY"));
    // Searching for "PATTERN" alone finds a request however the space in the name is encoded in
    // the log.
    EXPECT_EQ(backend.log().find("PATTERN"), std::string::npos) << "nothing was requested";
}

TEST_F(TemplatePackDownloadTest, WithoutAConnectionOnlyTheToastShows) {
    testsupport::BackendProcess backend;
    auto pack = listedPack(backend, "PATTERN PARTY");
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    // Goes offline only after the editor is open, so the download tap is the step that meets the
    // lost connection.
    net::Reachability::setOverride(net::ReachabilityStatus::NotReachable);
    download(*editor, "PATTERN PARTY");
    driver_->advance(0.5);
    EXPECT_EQ(ui::Toast::text(), "Internet connection is unavailable.");
    EXPECT_TRUE(editor->processingView->isHidden());
    EXPECT_FALSE(editor->btnBackgroundDownload->isHidden()) << "the offer stays";
    EXPECT_EQ(pack->progress, 0.0f);
    EXPECT_EQ(backend.log().find("PATTERN"), std::string::npos);
}

}  // namespace velta::templatetest
