// The video collage's cell filters as the person meets them: a lookup goes
// into the selected cell only (a photo shows its picture through it, a
// clip keeps the lookup for its live preview and the export), row 0 takes
// it away, "EFFECT" is listed for photo cells only, and the lookups come
// back from a draft. A draft's lookup whose pack is gone, or whose path
// leaves the filter packs, is dropped. The panels' download refuses a
// pack of another kind before anything is requested.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "editors/videocollage/VideoCollagePanels.h"
#include "kit/FilterPackFiles.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/PackInstaller.h"
#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "model/Photo.h"
#include "model/StoragePaths.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Toast.h"
#include "tests/editors/videocollage/VideoCollageFixture.h"
#include "tests/support/TestHttpServer.h"

namespace velta::videocollagetest {
namespace {

using graphics::Color;

const std::vector<std::string> kFilterLayout = {"7_7_150_306", "164_7_150_306"};
// Red and blue lie far apart, so an inversion is easy to see: it gives 0.8, 0.5, 0.2. Green alone
// would not show it.
const Color kFilterPhoto = Color::rgba(0.2, 0.5, 0.8);

// The largest difference over the three channels; alpha is left out. The photo's colour and its
// inverse are 0.6 apart.
double filterDistance(Color a, Color b) { return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}); }

// A row's number is its file's name: row 2 of BRIGHT is FILTER/BRIGHT/LUT/2.png. Row 0 has no
// file, since it takes the lookup away.
fs::path filterLookupFile(const std::string& pack, size_t row) {
    return StoragePaths::documents() / "FILTER" / pack / "LUT" / (std::to_string(row) + ".png");
}

// Works out the expected colour by running a flat patch of the photo's colour through the lookup
// at the given intensity. Tests compare the cell with this instead of with fixed numbers, so they
// hold whatever the pack's pictures contain.
Color filterLooked(const std::string& pack, size_t row, double intensity) {
    auto lut = graphics::ImageCodec::decodeFile(filterLookupFile(pack, row)).image;
    auto filter = LookupIntensityFilter::initWithImage(lut, intensity);
    auto out = filter ? filter->imageByFilteringImage(graphics::Image::filled(16, 16, kFilterPhoto)) : nullptr;
    return out ? out->colorAt(8, 8) : Color::clear();
}

class VideoCollageFilterTest : public VideoCollageTest {
protected:
    // The base fixture comes first, then the packs that the tests choose from. The network state
    // is fixed so that the result does not depend on the machine's connection.
    void SetUp() override {
        VideoCollageTest::SetUp();
        AppDelegate::shared()->chcekForDefaultItems();  // the built-in packs
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    }
    void TearDown() override {
        // Waits for the installer before the fixture is taken down, so no install is still writing
        // files. The base teardown comes last, the reverse of SetUp.
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        net::Reachability::setOverride(std::nullopt);
        VideoCollageTest::TearDown();
    }
    // The clip is cell 0 and the photo is cell 1; the tests below count on this order.
    std::shared_ptr<VideoCollageViewController> openTwo() {
        return open({addMovie("c.mov", 64, 48, 15), addPhoto("a.jpg", 400, 300, kFilterPhoto)}, kFilterLayout);
    }
    void select(VideoCollageViewController& collage, size_t cell) {
        driver_->tap(collage.viewMain->viewWithTag(1000 + int(cell)));
        pass(0.5);
    }
    void openFilter(VideoCollageViewController& collage, size_t cell) {
        select(collage, cell);
        // Searches by title because a clip's strip and a photo's strip have "Filter" at different
        // positions.
        for (size_t i = 0; i < collage.arrayAdjust.size(); ++i)
            if (collage.arrayAdjust[i]->strEditFeatureTitle.value_or("") == "Filter") collage.collectionVwAdjustDidSelect(i);
        pass(0.5);
        ASSERT_TRUE(collage.isPanelShown(collage.filter->viewFilter));
    }
    void choose(VideoCollageViewController& collage, const std::string& pack, size_t row) {
        auto& panel = *collage.filter;
        // The pack is looked up by name each time, as a photo's list has "EFFECT" in front and a
        // clip's does not, which shifts the positions after it.
        auto at = PackCategoryStrip::position(panel.arrayFilterCategory, pack);
        ASSERT_TRUE(at) << pack;
        // The category is chosen before the row, because a row number has a meaning only within
        // the chosen pack.
        panel.didSelectItem(*panel.collectionVwFilterCategory, {0, int(*at)});
        panel.didSelectItem(*panel.collectionVwFilters, {0, int(row)});
        pass(0.5);
    }
    // Reads the middle pixel of the picture as shown, with any filter already in it. A cell
    // without an image view gives the clear colour.
    Color shownCentre(VideoCollageViewController& collage, size_t cell) {
        auto view = std::dynamic_pointer_cast<ui::ImageView>(collage.cellPlayback[cell].content);
        auto picture = view ? view->image() : nullptr;
        return picture ? picture->colorAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2) : Color::clear();
    }
    // Saves through the leave dialog, so the collage is closed afterwards. Null means that the
    // button or the draft was missing, and callers assert on it.
    std::shared_ptr<Draft> saveProject(VideoCollageViewController& collage) {
        collage.backClick();
        pass(1);
        auto button = driver_->findByTitle("Save Project");
        if (!button) return nullptr;
        driver_->tap(button);
        pass(1);
        auto drafts = DraftArchive::loadDrafts();
        return drafts && !drafts->empty() ? drafts->front() : nullptr;
    }
};

TEST_F(VideoCollageFilterTest, ALookupGoesIntoTheSelectedCellAndComesBackFromTheDraft) {
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    openFilter(*collage, 0);
    EXPECT_FALSE(PackCategoryStrip::position(collage->filter->arrayFilterCategory, "EFFECT")) << "a clip lists no effects";
    choose(*collage, "BRIGHT", 2);
    const auto& clip = *collage->arrayVideoURLs[0];
    EXPECT_EQ(fs::path(clip.strFilterLUTPath), filterLookupFile("BRIGHT", 2));
    // The slider was not touched, so the clip gets the starting intensity.
    EXPECT_DOUBLE_EQ(clip.filterIntensity, VideoCollageFilter::kIntensityStart);
    EXPECT_TRUE(collage->arrayVideoURLs[1]->strFilterLUTPath.empty()) << "the other cell is untouched";

    // The filter panel closes first and the strip under it second, so the photo is selected from a
    // clean state.
    collage->filter->hideFilter();
    pass(0.5);
    collage->hideAdjust();
    pass(0.5);
    openFilter(*collage, 1);
    EXPECT_EQ(PackCategoryStrip::nameAt(collage->filter->arrayFilterCategory, 0), "EFFECT");
    // Set before the row is chosen, so the lookup goes in at full intensity, the value that the
    // expected colour is worked out with.
    collage->filter->sliderFilterIntensity->setValue(1);
    choose(*collage, "BRIGHT", 1);
    EXPECT_LT(filterDistance(shownCentre(*collage, 1), filterLooked("BRIGHT", 1, 1)), 0.04);
    // Guards the check above: if the lookup hardly changed this colour, an unfiltered photo would
    // pass as well.
    EXPECT_GT(filterDistance(filterLooked("BRIGHT", 1, 1), kFilterPhoto), 0.04) << "the lookup changes the colour";

    auto draft = saveProject(*collage);
    ASSERT_TRUE(draft && draft->draftCollage);
    ASSERT_EQ(draft->draftCollage->arrayPhotos.size(), 2u);
    // Paths are stored relative to the filter folder. The cell's lookup is in its own photo
    // record, while the collage record's field holds the photo cell's, the last one chosen.
    EXPECT_EQ(draft->draftCollage->arrayPhotos[0]->strFilterLUTPath, "/BRIGHT/LUT/2.png");
    EXPECT_EQ(draft->draftCollage->strFilterLUTPath, "/BRIGHT/LUT/1.png");

    auto reopened = openDraft(draft);
    ASSERT_TRUE(reopened && reopened->isLoaded());
    EXPECT_EQ(fs::path(reopened->arrayVideoURLs[0]->strFilterLUTPath), filterLookupFile("BRIGHT", 2));
    EXPECT_NEAR(reopened->arrayVideoURLs[0]->filterIntensity, VideoCollageFilter::kIntensityStart, 1e-6);
    EXPECT_LT(filterDistance(shownCentre(*reopened, 1), filterLooked("BRIGHT", 1, 1)), 0.04);
    const auto bright = PackCategoryStrip::position(reopened->filter->arrayFilterCategory, "BRIGHT");
    ASSERT_TRUE(bright);
    // The section is the pack's position and the item is the row, so the panel marks row 1 of
    // BRIGHT without a tap.
    EXPECT_EQ(reopened->filter->indexPathSelectedFilter, (ui::IndexPath{int(*bright), 1}));
}

// A tap on another cell keeps the open panel and turns it to that cell.
TEST_F(VideoCollageFilterTest, TheOpenPanelFollowsTheTappedCell) {
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    openFilter(*collage, 0);
    choose(*collage, "BRIGHT", 2);
    auto& panel = *collage->filter;

    // Tapped with the panel still open; the lists, the marked row and the slider must all switch
    // from the clip to the photo.
    select(*collage, 1);
    EXPECT_TRUE(collage->isPanelShown(panel.viewFilter)) << "the panel stays open";
    EXPECT_EQ(collage->selectedCellIndex(), std::optional<size_t>(1));
    EXPECT_TRUE(PackCategoryStrip::position(panel.arrayFilterCategory, "EFFECT")) << "the photo's list";
    EXPECT_EQ(panel.indexPathSelectedFilter.item, 0) << "the photo has no lookup";
    // The clip's lookup picture must not stay loaded, or it could be applied to the photo.
    EXPECT_FALSE(panel.lutImageForFilter);
    EXPECT_TRUE(panel.viewFilterIntensity->isHidden());
    choose(*collage, "BRIGHT", 1);
    EXPECT_EQ(fs::path(collage->arrayVideoURLs[1]->strFilterLUTPath), filterLookupFile("BRIGHT", 1));
    EXPECT_EQ(fs::path(collage->arrayVideoURLs[0]->strFilterLUTPath), filterLookupFile("BRIGHT", 2))
        << "the clip keeps its own lookup";

    select(*collage, 0);
    EXPECT_TRUE(collage->isPanelShown(panel.viewFilter));
    EXPECT_EQ(collage->selectedCellIndex(), std::optional<size_t>(0));
    EXPECT_FALSE(PackCategoryStrip::position(panel.arrayFilterCategory, "EFFECT")) << "the clip's list";
    // Loaded from the path in the clip's record, because the panel had moved to the photo's lookup
    // in between.
    EXPECT_TRUE(panel.lutImageForFilter) << "the clip's lookup is read again";
}

TEST_F(VideoCollageFilterTest, RowZeroTakesTheLookupAwayAndAnEffectLeavesItsRecord) {
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    openFilter(*collage, 1);
    choose(*collage, "BRIGHT", 1);
    ASSERT_FALSE(collage->arrayVideoURLs[1]->strFilterLUTPath.empty());
    // The slider redraws the photo through its lookup at the new intensity.
    for (double v : {0.0, 1.0}) {
        collage->filter->sliderFilterIntensity->setValue(v);
        // Called by hand after setValue to redraw. At 0 the photo shows its own colour and at 1
        // the full lookup.
        collage->filter->sliderFilterIntenstyChanged();
        EXPECT_DOUBLE_EQ(collage->arrayVideoURLs[1]->filterIntensity, v);
        EXPECT_LT(filterDistance(shownCentre(*collage, 1), v == 0 ? kFilterPhoto : filterLooked("BRIGHT", 1, 1)), 0.04) << v;
    }
    choose(*collage, "EFFECT", 14);  // colour inversion
    const Color inverted = shownCentre(*collage, 1);
    EXPECT_TRUE(collage->arrayVideoURLs[1]->strFilterLUTPath.empty()) << "the effect replaces the lookup";
    // Expected is 0.8, 0.5, 0.2, made from the plain photo. An effect laid over the BRIGHT picture
    // would start from another colour.
    EXPECT_LT(filterDistance(inverted, Color::rgba(1 - kFilterPhoto.r, 1 - kFilterPhoto.g, 1 - kFilterPhoto.b)), 0.06);
    // Row 0 of a lookup pack clears the effect too, although that was chosen in another category:
    // the photo returns to its own colour.
    choose(*collage, "BRIGHT", 0);
    EXPECT_TRUE(collage->arrayVideoURLs[1]->strFilterLUTPath.empty());
    EXPECT_EQ(collage->arrayVideoURLs[1]->filterIntensity, 0);
    EXPECT_LT(filterDistance(shownCentre(*collage, 1), kFilterPhoto), 0.04);
}

// A photo under an effect reopens as it showed, not under its earlier lookup.
TEST_F(VideoCollageFilterTest, AnEffectOverALookupComesBackFromTheDraft) {
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    openFilter(*collage, 1);
    choose(*collage, "BRIGHT", 1);
    choose(*collage, "EFFECT", 14);  // colour inversion
    // Kept as it was shown, so the reopened cell is compared with what the person saw before
    // saving.
    const Color inverted = shownCentre(*collage, 1);
    auto draft = saveProject(*collage);
    ASSERT_TRUE(draft);
    auto reopened = openDraft(draft);
    ASSERT_TRUE(reopened && reopened->isLoaded());
    EXPECT_LT(filterDistance(shownCentre(*reopened, 1), inverted), 0.04);
    // The colour alone is not enough: the earlier lookup must also be gone from the record, or it
    // could return with a later redraw.
    EXPECT_TRUE(reopened->arrayVideoURLs[1]->strFilterLUTPath.empty());
}

// Only the effects that read the intensity show its slider.
TEST_F(VideoCollageFilterTest, TheIntensitySliderShowsForTheEffectsThatReadIt) {
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    openFilter(*collage, 1);
    const struct {
        size_t row;
        bool slider;
    } cases[] = {{1, false}, {11, false}, {12, true}, {14, false}, {15, true}, {17, true}, {19, false}};
    // The same photo stays selected throughout, and the rows make the slider appear and disappear
    // more than once, so a state left from the row before is noticed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        choose(*collage, "EFFECT", c.row);
        EXPECT_EQ(collage->filter->viewFilterIntensity->isHidden(), !c.slider);
    }
}

TEST_F(VideoCollageFilterTest, ADraftLookupThatIsNotInstalledIsDropped) {
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    auto draft = saveProject(*collage);
    ASSERT_TRUE(draft && draft->draftCollage);
    // Three reasons to drop a path: a pack that is not installed, a path that climbs out of the
    // filter folder through "..", and an installed pack without that row.
    const char* paths[] = {"/GONE/LUT/1.png", "/../../Library/x.png", "/BRIGHT/LUT/99.png"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        for (auto& photo : draft->draftCollage->arrayPhotos) {
            photo->strFilterLUTPath = path;
            // Set to 1 so that the 0 expected after reopening shows the intensity was cleared
            // together with the path.
            photo->filterIntensity = 1;
        }
        // The collage record has a lookup path of its own beside those of the photos, so it gets
        // the bad path too.
        draft->draftCollage->strFilterLUTPath = path;
        auto reopened = openDraft(draft);
        ASSERT_TRUE(reopened && reopened->isLoaded());
        for (const auto& cell : reopened->arrayVideoURLs) {
            EXPECT_TRUE(cell->strFilterLUTPath.empty());
            EXPECT_EQ(cell->filterIntensity, 0);
        }
        EXPECT_LT(filterDistance(shownCentre(*reopened, 1), kFilterPhoto), 0.04) << "the photo shows unfiltered";
        EXPECT_EQ(reopened->filter->indexPathSelectedFilter.item, 0) << "the panel marks no filter";
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

TEST_F(VideoCollageFilterTest, APackOfAnotherKindIsRefusedBeforeDownloading) {
    testsupport::TestHttpServer server;
    // The file is really on offer, so its absence below comes from the refusal and not from a
    // failed request.
    server.setFile("STICKS.zip", "not fetched");
    auto collage = openTwo();
    ASSERT_TRUE(collage && collage->isLoaded());
    auto pack = std::make_shared<StickerClass>();
    pack->strName = "STICKS";
    pack->itemType = 1;
    pack->strUrl = server.url("/files/") + "STICKS.zip";
    collage->manageDownloadOption(pack);
    // Lets the installer finish before looking, so a download started by mistake would have had
    // its chance to leave files.
    EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
    pass(0.5);
    EXPECT_EQ(ui::Toast::text(), "Fail to download.");
    // Neither the unpacked folder nor the archive may exist; either one would mean that the pack
    // was fetched.
    EXPECT_FALSE(fs::exists(StoragePaths::documents() / "STICKER" / "STICKS"));
    EXPECT_FALSE(fs::exists(StoragePaths::documents() / "STICKER" / "STICKS.zip"));
    EXPECT_EQ(pack->progress, 0);
    // Clears the message so that its text does not carry over into another test.
    ui::Toast::dismiss();
}

}  // namespace
}  // namespace velta::videocollagetest
