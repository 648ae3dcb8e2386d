// The video collage's background panel as the person meets it: a palette
// colour or a tiled pattern goes behind the cells, a colour after a
// pattern takes the pattern away, and "Save Project" keeps either: the
// draft reopens with the pattern's pack shown, its item chosen and the
// same tile size. A draft whose pattern pack is gone, or whose path leaves
// the background packs, reopens on its stored colour with nothing chosen.

#include "editors/videocollage/VideoCollagePanels.h"
#include "kit/PackInstaller.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/DBController.h"
#include "platform/foundation/FileUtil.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Toast.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/TestHttpServer.h"
#include "kit/BackgroundCategories.h"
#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "app/AppDelegate.h"
#include "model/StoragePaths.h"
#include "tests/editors/videocollage/VideoCollageFixture.h"

namespace velta::videocollagetest {
namespace {

using graphics::Color;

// Works the background panel through its strips, slider and download card, then checks the canvas,
// the saved draft and a collage reopened from it. A choice travels from the panel to viewMain,
// into the draft's background fields, and back into a new panel. The built-in packs must be in
// place before a collage opens, since the tests tap items of BASIC and reuse its images. The
// download test also shares the app's pack list and the installer, so it waits for the installer
// to go idle before reading results.
const std::vector<std::string> kBackgroundLayout = {"7_7_150_306", "164_7_150_306"};

class VideoCollageBackgroundTest : public VideoCollageTest {
protected:
    // The base fixture comes first, and the packs are put in place before a test can open a
    // collage.
    void SetUp() override {
        VideoCollageTest::SetUp();
        AppDelegate::shared()->chcekForDefaultItems();  // the built-in packs
    }
    std::shared_ptr<VideoCollageViewController> openTwo() {
        return open({addMovie("c.mov", 64, 48, 15), addPhoto("a.jpg", 400, 300)}, kBackgroundLayout);
    }
    // Finds an item by its accessibility label, scrolling through the strip, and taps the first
    // match. The half second afterwards lets the panel react before the caller reads it.
    void tapItem(ui::CollectionView& strip, const std::string& title) {
        for (int i = 0; i < strip.numberOfItems(0); ++i) {
            strip.scrollToItem({0, i}, ui::ScrollPositionCenteredHorizontally, false);
            driver_->settle();
            auto cell = strip.cellForItem({0, i});
            if (cell && cell->accessibilityLabel() == title) {
                driver_->tap(cell);
                pass(0.5);
                return;
            }
        }
        ADD_FAILURE() << "no item " << title;
    }
    // Leaves the collage by way of the back button's prompt and returns the first stored draft, or
    // null when the button or the draft is missing. Callers assert on the result before using it.
    std::shared_ptr<Draft> saveProject(VideoCollageViewController& collage) {
        collage.backClick();
        pass(1);
        auto button = driver_->findByTitle("Save Project");
        // EXPECT with a plain return, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(button);
        if (!button) return nullptr;
        driver_->tap(button);
        pass(1);
        auto drafts = DraftArchive::loadDrafts();
        return drafts && !drafts->empty() ? drafts->front() : nullptr;
    }
};

TEST_F(VideoCollageBackgroundTest, ThePatternComesBackFromTheDraftChosenAtItsSize) {
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    auto& panel = *collage->background;
    EXPECT_EQ(PackCategoryStrip::nameAt(panel.arrayBackgroundCategory, panel.selectedBackgroundCategory), "COLOR");
    EXPECT_EQ(panel.indexPathSelectedBackground.item, -1) << "a new collage has nothing chosen";
    panel.showBackground();
    pass(0.5);
    tapItem(*panel.collectionVwBackgroundCategory, "BASIC");
    tapItem(*panel.collectionVwBackgrounds, "B2");
    ASSERT_TRUE(panel.patternImage);
    EXPECT_FALSE(panel.viewBackgroundSize->isHidden());
    panel.sliderBackgroundSize->setValue(4.5);
    // The handler is called directly after the value is set; the tile's scale is then the slider's
    // value itself, 4.5.
    panel.sliderBackgroundSizeChanged();
    auto tile = collage->viewMain->backgroundPattern();
    ASSERT_TRUE(tile);
    EXPECT_DOUBLE_EQ(tile->scale(), 4.5);

    auto draft = saveProject(*collage);
    ASSERT_TRUE(draft && draft->draftCollage);
    // Type 1 stands for a pattern here; the colour test below expects 0.
    EXPECT_EQ(draft->draftCollage->backgroundType, 1u);
    // Files count from one and strip items from zero, so item 2, labelled B2, is stored as 3.png.
    // The path is relative and begins with the pack's name.
    EXPECT_EQ(draft->draftCollage->strPatternImagePath, "/BASIC/Main/3.png");

    auto reopened = openDraft(draft);
    ASSERT_TRUE(reopened && reopened->isLoaded());
    auto& again = *reopened->background;
    const auto basic = PackCategoryStrip::position(again.arrayBackgroundCategory, "BASIC");
    ASSERT_TRUE(basic);
    EXPECT_EQ(again.selectedBackgroundCategory, *basic);
    // The panel's index path holds the category's position as its section and the item within the
    // pack, unlike the strip's own index path, whose section is 0.
    EXPECT_EQ(again.indexPathSelectedBackground, (ui::IndexPath{int(*basic), 2}));
    // Compared with a tolerance, as the size has been through the stored draft.
    EXPECT_NEAR(again.sliderBackgroundSize->value(), 4.5, 1e-6);
    auto restored = reopened->viewMain->backgroundPattern();
    ASSERT_TRUE(restored);
    EXPECT_NEAR(restored->scale(), 4.5, 1e-6);
    // Equal pixel widths show that the tile's image was loaded again at the same size, beyond the
    // scale matching.
    EXPECT_EQ(restored->pixelWidth(), tile->pixelWidth());
    // Shown chosen in the strip when the panel opens.
    again.showBackground();
    pass(0.5);
    auto cell = again.collectionVwBackgrounds->cellForItem({0, 2});
    ASSERT_TRUE(cell);
    // A black cell background is how the strip marks the chosen item. The panel has to be open for
    // the cell to exist.
    EXPECT_EQ(cell->backgroundColor(), Color::black());
}

TEST_F(VideoCollageBackgroundTest, AColourAfterAPatternTakesThePatternAway) {
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    auto& panel = *collage->background;
    panel.showBackground();
    pass(0.5);
    tapItem(*panel.collectionVwBackgroundCategory, "BASIC");
    tapItem(*panel.collectionVwBackgrounds, "B0");
    ASSERT_TRUE(collage->viewMain->backgroundPattern());
    tapItem(*panel.collectionVwBackgroundCategory, "COLOR");
    tapItem(*panel.collectionVwBackgrounds, "C3");
    EXPECT_FALSE(collage->viewMain->backgroundPattern());
    EXPECT_TRUE(panel.viewBackgroundSize->isHidden());
    // The palette label counts from one: C3 is the colour at index 2.
    const Color third = AppDelegate::shared()->getAllColor()[2];
    EXPECT_EQ(collage->viewMain->backgroundColor(), third);

    auto draft = saveProject(*collage);
    ASSERT_TRUE(draft && draft->draftCollage);
    EXPECT_EQ(draft->draftCollage->backgroundType, 0u);
    auto reopened = openDraft(draft);
    ASSERT_TRUE(reopened && reopened->isLoaded());
    EXPECT_EQ(reopened->viewMain->backgroundColor(), third);
    EXPECT_EQ(reopened->background->selectedBackgroundCategory, VideoCollageBackground::kColorCategory);
    // A colour comes back on the canvas but not as a chosen item, so -1 is expected even though a
    // palette colour was tapped.
    EXPECT_EQ(reopened->background->indexPathSelectedBackground.item, -1);
}

TEST_F(VideoCollageBackgroundTest, APatternThatCannotBeReadLeavesTheStoredColour) {
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    // Sets the colour straight through the panel's handler, giving the draft a known green to fall
    // back on.
    collage->background->colorPicked(Color::rgba(0, 0.5, 0));
    auto draft = saveProject(*collage);
    ASSERT_TRUE(draft && draft->draftCollage);
    // In turn: a pack that does not exist, a path that climbs out of BASIC to an image of another
    // kind, and a number missing from a pack that does exist.
    const char* paths[] = {"/GONE/Main/2.png", "/BASIC/../../FILTER/COLOR/LUT/1.png", "/BASIC/Main/99.png"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        // The draft is altered in memory to claim a pattern, while its stored colour is left
        // alone. The fields are set again on each turn because the same draft object is reused.
        draft->draftCollage->backgroundType = 1;
        draft->draftCollage->backgroundIntensity = 2;
        draft->draftCollage->strPatternImagePath = path;
        auto reopened = openDraft(draft);
        ASSERT_TRUE(reopened && reopened->isLoaded());
        EXPECT_FALSE(reopened->viewMain->backgroundPattern());
        EXPECT_FALSE(reopened->background->patternImage);
        EXPECT_EQ(reopened->viewMain->backgroundColor(), Color::rgba(0, 0.5, 0));
        EXPECT_EQ(reopened->background->selectedBackgroundCategory, VideoCollageBackground::kColorCategory);
        EXPECT_EQ(reopened->background->indexPathSelectedBackground.item, -1);
        // Back to the root, so that the next draft opens from the same starting point and not on
        // top of this collage.
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

// A listed background pack installs from the panel's card and shows its
// items without another tap; a zip climbing out of its folder writes
// nothing, says so and the card offers the pack again.
class VideoCollageBackgroundDownloadTest : public VideoCollageBackgroundTest {
protected:
    // Wi-Fi is simulated, so the download does not depend on the connection of the machine running
    // the test.
    void SetUp() override {
        VideoCollageBackgroundTest::SetUp();
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    }
    // The installer must be idle before the override and the fixture's folders go away; a running
    // install could otherwise write into a later test.
    void TearDown() override {
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        net::Reachability::setOverride(std::nullopt);
        VideoCollageBackgroundTest::TearDown();
    }
};

TEST_F(VideoCollageBackgroundDownloadTest, AListedPackDownloadsFromTheCard) {
    testsupport::TestHttpServer server;
    // The built-in pack lends its image bytes, so the zips carry real pictures.
    auto basic = StoragePaths::documents() / "BORDER" / "BASIC";
    // A file that cannot be read yields an empty string instead of stopping the test.
    auto read = [](const fs::path& file) { return foundation::readFile(file).value_or(""); };
    struct Case {
        const char* pack;
        std::vector<ziptest::ZipEntry> entries;
        bool installs;
    };
    // DOTS puts a good image ahead of the bad entry, so the test also shows that nothing is kept
    // from a refused pack. Joined to BORDER, "DOTS/../../escaped.png" comes to escaped.png
    // directly in the documents folder, which is where the check below looks.
    const Case cases[] = {
        {"LINES",
         {{"LINES/", ""},
          {"LINES/LINES.png", read(basic / "BASIC.png")},
          {"LINES/Thumb/1.png", read(basic / "Thumb" / "1.png")},
          {"LINES/Main/1.png", read(basic / "Main" / "1.png")}},
         true},
        {"DOTS", {{"DOTS/", ""}, {"DOTS/Main/1.png", read(basic / "Main" / "1.png")}, {"DOTS/../../escaped.png", "x"}},
         false},
    };
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    auto& panel = *collage->background;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        auto zip = container().root() / "pack.zip";
        ASSERT_TRUE(ziptest::writeZip(zip, c.entries));
        // The zip's bytes are handed to the server, so the next turn can overwrite the same
        // pack.zip.
        server.setFile(std::string(c.pack) + ".zip", read(zip));
        auto offered = std::make_shared<StickerClass>();
        offered->strName = c.pack;
        offered->itemType = 3;
        offered->strCount = "1";
        offered->strUrl = server.url("/files/") + c.pack + ".zip";
        // The list of offered packs is shared by the app and must be replaced before the panel is
        // shown, so that the new name appears in the category strip.
        AppDelegate::shared()->arrBorders = std::vector<std::shared_ptr<StickerClass>>{offered};
        panel.showBackground();
        pass(0.5);
        tapItem(*panel.collectionVwBackgroundCategory, c.pack);
        // A pack that is listed but not installed shows the card and no items.
        ASSERT_FALSE(panel.btnBackgroundDownload->isHidden());
        EXPECT_EQ(panel.collectionVwBackgrounds->numberOfItems(0), 0);
        driver_->tap(panel.btnBackgroundDownload->btnDownload);
        // Waits for the installer first; the second that follows gives the panel time to show the
        // outcome.
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        pass(1);

        auto rows = DBController::getCategoryBorders();
        // An exact count, so a pack entered twice fails as well as one left out.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), c.pack), c.installs ? 1 : 0);
        EXPECT_EQ(fs::is_regular_file(StoragePaths::documents() / "BORDER" / c.pack / "Main" / "1.png"), c.installs);
        EXPECT_FALSE(fs::exists(StoragePaths::documents() / "escaped.png"));
        // The pack stays selected whether or not it installed, which is why its items or its card
        // appear without another tap.
        EXPECT_EQ(PackCategoryStrip::nameAt(panel.arrayBackgroundCategory, panel.selectedBackgroundCategory), c.pack);
        EXPECT_EQ(panel.collectionVwBackgrounds->numberOfItems(0), c.installs ? 1 : 0);
        EXPECT_EQ(panel.btnBackgroundDownload->isHidden(), c.installs) << "a pack not installed is offered again";
        if (!c.installs) EXPECT_EQ(ui::Toast::text(), "Fail to download.");
        // Cleared so that this turn's message cannot be mistaken for one from the next.
        ui::Toast::dismiss();
        panel.hideBackground();
        pass(0.5);
    }
}

}  // namespace
}  // namespace velta::videocollagetest
