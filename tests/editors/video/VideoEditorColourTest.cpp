// The video editor's colour filter and adjustments: the pack strip's
// order, choosing and clearing a filter, the intensity and adjustment
// values reaching the share screen and the draft and coming back from it
// (a pack that is gone comes back as no filter), the movie and the live
// preview both showing the lookup's colour, a lookup picture that does not
// decode leaving the clip unchanged, and a filter pack downloaded from the
// panel through the store's installer (a hostile pack writes nothing).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "editors/video/VideoEditorViewController.h"
#include "kit/LookupIntensityFilter.h"
#include "kit/PackCategoryStrip.h"
#include "kit/PackInstaller.h"
#include "kit/StoreItem.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/DBController.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "model/VideoEditor.h"
#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/Reachability.h"
#include "platform/system/EventRecorder.h"
#include "store/StoreListViewController.h"
#include "tests/editors/video/VideoScreenFixture.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/TestHttpServer.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using graphics::Color;
using ziptest::ZipEntry;

// Drives the real video editor through its panels with a virtual user and checks what the choices
// lead to: the editor's own state, the values handed to the share screen, the saved draft and the
// colours of preview and movie. A test opens the editor on a generated clip, reaches a panel by
// its tool title, picks items by strip position, then saves or reloads. Pack lists on the shared
// AppDelegate must be set before the editor opens, since the strips are checked right after
// opening. Colours are compared with a tolerance, as video encoding shifts them slightly.
const Color kClipColour = Color::rgba(0.7, 0.45, 0.3, 1);

// Holds the steps the tests share: opening the editor, reaching a tool, choosing a filter, saving
// a draft, and building packs that a local server offers for download. The helpers move the screen
// clock themselves, so a caller can look at the result as soon as they return.
class VideoEditorColourTest : public videotest::VideoScreenTest {
protected:
    void SetUp() override {
        VideoScreenTest::SetUp();
        AppDelegate::shared()->chcekForDefaultItems();
        // Downloads are tested against a local server, so the reported network state is fixed here
        // and does not depend on the machine. TearDown lifts the override again, or it would leak
        // into later tests.
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    }
    void TearDown() override {
        // An install may still be running when a test ends early on a failed ASSERT. Waiting comes
        // before the base class teardown so that no install works on while the fixture is taken
        // apart.
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        net::Reachability::setOverride(std::nullopt);
        VideoScreenTest::TearDown();
    }
    // Opens the editor either on a draft or on a new clip; with a draft, the clip name is not
    // used. The clip is filled with kClipColour alone, so one sample at the centre of a frame is
    // enough to judge its colour.
    std::shared_ptr<VideoEditorViewController> open(std::shared_ptr<Draft> draft = nullptr, const std::string& clip = "clip") {
        auto editor = std::dynamic_pointer_cast<VideoEditorViewController>(
            ui::ScreenFactory::instantiate("Video", "VideoEditorViewController"));
        // ASSERT macros only work in functions returning void. This helper therefore records the
        // failure and returns null, and the caller's own ASSERT_TRUE ends the test.
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        if (draft) editor->setDraft(draft);
        else editor->setArrayVideo({movie(clip, 1, 320, 180, {kClipColour})}, 0);
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        return editor;
    }
    // Finds a tool by its title and not by tab and position, so the tests survive a reordering of
    // the tools. The feature list is read again after each tab is tapped, because it holds the
    // tools of the current tab. The first match is opened and ends the search; a title found on
    // none of the three tabs is recorded as a failure without stopping the test.
    void tool(VideoEditorViewController& editor, const std::string& title) {
        for (int tab = 0; tab < 3; ++tab) {
            editor.tapOnBar(tab);
            driver_->advance(1);
            for (size_t i = 0; i < editor.arrayEditFeatures.size(); ++i)
                if (editor.arrayEditFeatures[i]->strEditFeatureTitle == title) {
                    editor.showOptionsForFeatureAtIndexPath(i);
                    driver_->advance(1);
                    return;
                }
        }
        ADD_FAILURE() << "no tool " << title;
    }
    // The editor on `clips` at 9:16 with the blurred copy of the clip chosen
    // as its background.
    std::shared_ptr<VideoEditorViewController> openOverBlur(const std::vector<std::filesystem::path>& clips) {
        auto editor = std::dynamic_pointer_cast<VideoEditorViewController>(
            ui::ScreenFactory::instantiate("Video", "VideoEditorViewController"));
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        // With 1 the movie comes out square. A clip of 90 by 160 then covers 90 / 160 = 0.5625 of
        // the width, which leaves a band of about 0.22 on either side for the blurred copy.
        editor->setArrayVideo(clips, 1);
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        tool(*editor, "Background");
        editor->didSelectItem(*editor->collectionVwBackgroundCategory, {0, 0});
        driver_->advance(0.5);
        EXPECT_TRUE(editor->isBlurBackgroundSelected);
        return editor;
    }
    // Shows pack `name` in the filter panel and taps its filter `row`.
    void chooseFilter(VideoEditorViewController& editor, const std::string& name, size_t row) {
        // The pack is looked up by name because its place in the strip shifts with the packs that
        // are installed or offered.
        auto pack = PackCategoryStrip::position(editor.arrayFilterCategory, name);
        // A failed ASSERT here leaves only this helper, not the test that called it, so later
        // checks in that test still run and may fail as a consequence.
        ASSERT_TRUE(pack) << name;
        editor.didSelectItem(*editor.collectionVwFilterCategory, {0, int(*pack)});
        ASSERT_GT(editor.collectionVwFilters->numberOfItems(0), int(row));
        editor.didSelectItem(*editor.collectionVwFilters, {0, int(row)});
        driver_->advance(0.5);
    }
    // Saves through the editor and reads the draft back from disk, so what is checked has gone
    // through the archive. It expects exactly one stored draft: a test that saves more than once
    // has to delete the earlier ones first.
    std::shared_ptr<Draft> saveAndReload(VideoEditorViewController& editor) {
        EXPECT_TRUE(editor.saveCurrentState());
        driver_->advance(1);
        auto drafts = DraftArchive::loadDrafts();
        EXPECT_TRUE(drafts && drafts->size() == 1);
        return drafts && !drafts->empty() ? drafts->front() : nullptr;
    }
    static std::vector<std::string> names(const PackCategoryStrip::List& list) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back(p->strName.value_or(""));
        return out;
    }
    // A pack as the store would list it. A progress of 1 counts as installed and anything less as
    // still offered, as the strip order test shows with 0.5. Item type 2 is a filter pack; tests
    // of the background panel change it to 3.
    static std::shared_ptr<StickerClass> listedPack(const std::string& name, float progress) {
        auto pack = std::make_shared<StickerClass>();
        pack->strName = name;
        pack->itemType = 2;
        pack->progress = progress;
        pack->strCount = "1";
        return pack;
    }
    // Item numbers and file names agree: item 2 of a pack reads LUT/2.png. Item 0 has no file, as
    // it is the entry that clears the filter.
    static graphics::ImagePtr lookup(const std::string& pack, size_t row) {
        return graphics::ImageCodec::decodeFile(StoragePaths::documents() / "FILTER" / pack / "LUT" /
                                                (std::to_string(row) + ".png"))
            .image;
    }
    // Works out the reference by running the lookup filter on a flat picture of the clip's colour,
    // so no colour values are written down here. If the filter cannot be made, the clip's own
    // colour comes back, and the caller's check that the lookup changes the colour then fails.
    static Color expectedColour(const graphics::ImagePtr& lut, double intensity) {
        auto filter = LookupIntensityFilter::initWithImage(lut, intensity);
        EXPECT_TRUE(filter);
        if (!filter) return kClipColour;
        auto out = filter->imageByFilteringImage(graphics::Image::filled(16, 16, kClipColour));
        return out ? chaintest::colorAt(*out, 0.5, 0.5) : kClipColour;
    }
    // The largest difference in any one channel, with alpha left out. For (0.8, 0.15, 0.1) and
    // (0.1, 0.2, 0.8) the differences are 0.7, 0.05 and 0.7, so the distance is 0.7.
    static double distance(Color a, Color b) {
        return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
    }
    // Builds a small but complete filter pack under the folder `top`: a cover named after the
    // pack, one thumbnail and one lookup. The pictures are taken from the built-in COLOR pack so
    // that they decode.
    std::vector<ZipEntry> filterPackZip(const std::string& top) {
        auto color = StoragePaths::documents() / "FILTER" / "COLOR";
        // A file that cannot be read becomes an empty entry, so a missing built-in pack shows up
        // later as a failed check and not as an exception here.
        auto read = [](const fs::path& file) { return foundation::readFile(file).value_or(""); };
        return {{top + "/", ""},
                {top + "/" + top + ".png", read(color / "COLOR.png")},
                {top + "/THUMB/1.JPG", read(color / "THUMB" / "1.JPG")},
                {top + "/LUT/1.png", read(color / "LUT" / "1.png")}};
    }
    // Writes the entries to a zip, serves its bytes as name.zip and returns a listed pack whose
    // address points there. Progress 0 makes the panel offer it for download. The entries are
    // taken as given, so a test can also pass paths that a proper pack would not have.
    std::shared_ptr<StickerClass> servedPack(const std::string& name, const std::vector<ZipEntry>& entries) {
        EXPECT_TRUE(ziptest::writeZip(container().root() / "pack.zip", entries));
        server_.setFile(name + ".zip", foundation::readFile(container().root() / "pack.zip").value_or(""));
        auto pack = listedPack(name, 0);
        pack->strUrl = server_.url("/files/") + name + ".zip";
        return pack;
    }

    // A member outlives TearDown, so the server still answers while TearDown waits for a running
    // install.
    testsupport::TestHttpServer server_;
};

// Of the listed packs, B and C are installed and appear in reverse order, C before B. A and D are
// not fully installed and follow in the order of the list, and STORE closes the strip.
TEST_F(VideoEditorColourTest, ThePackStripListsBuiltInThenInstalledThenOffered) {
    AppDelegate::shared()->arrFilters =
        PackCategoryStrip::List{listedPack("A", 0), listedPack("B", 1), listedPack("C", 1), listedPack("D", 0.5f)};
    auto editor = open();
    ASSERT_TRUE(editor);
    tool(*editor, "Filter");
    EXPECT_EQ(names(editor->arrayFilterCategory),
              (std::vector<std::string>{"BRIGHT", "COLOR", "C", "B", "A", "D", "STORE"}));
    EXPECT_FALSE(editor->isFilterApplied);
    // A listed pack that is not installed: the card, no items.
    editor->didSelectItem(*editor->collectionVwFilterCategory, {0, 4});
    EXPECT_FALSE(editor->btnFilterDownload->isHidden());
    EXPECT_EQ(editor->btnFilterDownload->sticker()->strName, "A");
    EXPECT_EQ(editor->collectionVwFilters->numberOfItems(0), 0);
    // Choosing, re-tapping (the intensity panel) and clearing a filter.
    chooseFilter(*editor, "BRIGHT", 2);
    EXPECT_TRUE(editor->isFilterApplied);
    EXPECT_TRUE(editor->lutImageForFilter);
    EXPECT_EQ(editor->indexPathSelectedFilter.item, 2);
    // The same item is tapped a second time: the first tap chose it, this one opens its intensity
    // panel and must not clear it.
    editor->didSelectItem(*editor->collectionVwFilters, {0, 2});
    driver_->advance(1);
    EXPECT_TRUE(editor->isPanelShown(editor->viewFilterIntensity));
    // Item 0 is the entry without a filter. Clearing has to drop the lookup from the live preview
    // as well as from the editor's state, or the clip would stay coloured.
    editor->didSelectItem(*editor->collectionVwFilters, {0, 0});
    driver_->advance(1);
    EXPECT_FALSE(editor->isFilterApplied);
    EXPECT_FALSE(editor->lutImageForFilter);
    EXPECT_FALSE(editor->previewLookup());
}

TEST_F(VideoEditorColourTest, AdjustmentsSnapAndReachTheShareScreen) {
    auto editor = open();
    ASSERT_TRUE(editor);
    tool(*editor, "Adjust");
    ASSERT_EQ(editor->collectionVwAdjust->numberOfItems(0), 10);
    // `moved` is where the slider is dragged to and `kept` is where it must rest after the value
    // change is handled.
    struct Case {
        size_t row;
        double moved, kept;
    };
    // Brightness: c = 0.4 / 60, so 0.005 snaps back to 0 and 0.007 stays.
    const Case cases[] = {{0, 0.005, 0}, {0, 0.007, 0.007}, {8, 5040, 5000}, {8, 6000, 6000}};
    // The order of the rows matters. Each adjustment ends on its last value, brightness on 0.007
    // and warmth on 6000, and those two are what the share screen is checked for below. Warmth
    // snaps to 5000 from 5040 but not from 6000.
    for (const auto& c : cases) {
        editor->selectAdjust(c.row);
        editor->sliderAdjust->setValue(c.moved);
        editor->sliderAdjustValueChanged();
        EXPECT_NEAR(editor->sliderAdjust->value(), c.kept, 1e-9) << c.row << " " << c.moved;
    }
    EXPECT_TRUE(editor->isAdjustChanged());
    editor->doneAdjustClick();
    driver_->advance(1);
    driver_->tap(editor->btnSave);
    driver_->advance(0.5);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    EXPECT_TRUE(share->isAdjustChanged);
    EXPECT_NEAR(share->valueBrightness, 0.007, 1e-9);
    EXPECT_NEAR(share->valueWarmth, 6000, 1e-9);
    // Contrast was never touched, so it arrives with its neutral value, which is 1 and not 0.
    EXPECT_EQ(share->valueContrast, 1);
    EXPECT_FALSE(share->lutImageForFilter);
}

TEST_F(VideoEditorColourTest, ADraftKeepsTheFilterAndAdjustmentsAndDropsAGonePack) {
    auto editor = open();
    ASSERT_TRUE(editor);
    tool(*editor, "Filter");
    chooseFilter(*editor, "COLOR", 3);
    editor->sliderFilterIntensity->setValue(0.4);
    editor->sliderFilterIntenstyChanged();
    // Set directly and not through the slider, since only the way into the draft and back is of
    // interest here.
    editor->adjustValues.valueSepia = 1.5;
    auto saved = saveAndReload(*editor);
    ASSERT_TRUE(saved && saved->draftVideo);
    // The stored path is relative to the filter folder and names pack and item, so it does not
    // depend on where the documents folder lies.
    EXPECT_EQ(saved->draftVideo->strFilterLUTPath, "/COLOR/LUT/3.png");

    auto reopened = open(saved);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->isFilterApplied);
    // The section is turned back into a name before comparing, because the strip of the new editor
    // need not have the pack at the same position.
    EXPECT_EQ(PackCategoryStrip::nameAt(reopened->arrayFilterCategory, size_t(reopened->indexPathSelectedFilter.section)),
              "COLOR");
    EXPECT_EQ(reopened->indexPathSelectedFilter.item, 3);
    // The slider and the sepia value come back with a small tolerance, while warmth, which was not
    // changed, must be exactly its default of 5000.
    EXPECT_NEAR(reopened->sliderFilterIntensity->value(), 0.4, 1e-6);
    EXPECT_NEAR(reopened->adjustValues.valueSepia, 1.5, 1e-6);
    EXPECT_EQ(reopened->adjustValues.valueWarmth, 5000);

    // Values this editor never writes come back as the defaults: a record
    // of zeros throughout, or a warmth outside its range.
    {
        nav_->popToRootViewController(false);
        driver_->advance(1);
        // A reference into the loaded draft: the changes are made in memory and reach the next
        // editor through open(saved), without being written to disk.
        auto& r = *saved->draftVideo;
        r.valueBrightness = r.valueContrast = r.valueSharpen = r.valueHighlights = r.valueShadow = r.valueSaturation =
            r.valueExposure = r.valueSepia = r.valueWarmth = r.valueTint = 0;
        auto zeros = open(saved);
        ASSERT_TRUE(zeros);
        // Contrast 0 and warmth 0 are not neutral values, so taking the zeros literally would
        // report a changed adjustment.
        EXPECT_FALSE(zeros->isAdjustChanged());
        nav_->popToRootViewController(false);
        driver_->advance(1);
        // One value other than zero means the record no longer counts as empty. Sepia is then kept
        // at 1.5, while contrast and warmth, both still 0, come back as 1 and 5000.
        r.valueSepia = 1.5;
        auto outside = open(saved);
        ASSERT_TRUE(outside);
        EXPECT_EQ(outside->adjustValues.valueWarmth, 5000);
        EXPECT_EQ(outside->adjustValues.valueContrast, 1);
        EXPECT_NEAR(outside->adjustValues.valueSepia, 1.5, 1e-6);
    }
    // Stored paths naming a pack that is gone, or of another shape: no filter.
    for (const char* stored : {"/GONE/LUT/3.png", "/../../LUT/1.png", "/COLOR/LUT/x.png", "/COLOR/LUT/99.png"}) {
        SCOPED_TRACE(stored);
        nav_->popToRootViewController(false);
        driver_->advance(1);
        saved->draftVideo->strFilterLUTPath = stored;
        auto other = open(saved);
        ASSERT_TRUE(other);
        EXPECT_FALSE(other->isFilterApplied);
        EXPECT_FALSE(other->lutImageForFilter);
        EXPECT_EQ(other->indexPathSelectedFilter.item, 0);
    }
}

// A lookup picture that does not decode leaves the clip as it is.
TEST_F(VideoEditorColourTest, AnUnreadableLookupLeavesTheClipUnchanged) {
    // The built-in lookup is overwritten before the editor opens, so choosing item 1 meets a file
    // that exists but holds no picture.
    auto lut = StoragePaths::documents() / "FILTER" / "BRIGHT" / "LUT" / "1.png";
    ASSERT_TRUE(foundation::writeFileAtomically(lut, "not a picture"));
    auto editor = open();
    ASSERT_TRUE(editor);
    tool(*editor, "Filter");
    chooseFilter(*editor, "BRIGHT", 1);
    EXPECT_FALSE(editor->lutImageForFilter);
    EXPECT_FALSE(editor->previewLookup());
    // The choice is confirmed and saved all the same: an unreadable lookup must reach the share
    // screen as no lookup and must not hold up the save.
    editor->doneFilterClick();
    driver_->advance(1);
    driver_->tap(editor->btnSave);
    driver_->advance(0.5);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    EXPECT_FALSE(share->lutImageForFilter);
}

// "BRIGHT" 2 at intensity 1: the movie and the preview show the colour the
// lookup gives the clip's colour.
TEST_F(VideoEditorColourTest, TheMovieAndThePreviewShowTheLookedUpColour) {
    // The movie itself is checked, so the screen name must lead to the ShareViewController, whose
    // finalVideoURL is waited for below. It has to be registered before Save pushes the screen.
    ui::ScreenFactory::registerScreen("Comman", "ShareViewController",
                                      [] { return std::make_shared<ShareViewController>(); });
    foundation::UserDefaults::standard().setBool("AutoSave", false);
    auto editor = open();
    ASSERT_TRUE(editor);
    tool(*editor, "Filter");
    chooseFilter(*editor, "BRIGHT", 2);
    editor->sliderFilterIntensity->setValue(1);
    editor->sliderFilterIntenstyChanged();
    const Color expected = expectedColour(lookup("BRIGHT", 2), 1);
    // Guards the comparisons that follow. If the lookup barely changed the colour, an unfiltered
    // picture would pass them too; with more than 0.05 between the two, it fails the preview's
    // limit of 0.04.
    ASSERT_GT(distance(expected, kClipColour), 0.05) << "the lookup changes the clip's colour";

    ASSERT_TRUE(editor->previewLookup());
    // Playback starts only when the player is ready; otherwise the layer might have no picture to
    // sample half a second later.
    waitForPlayer(editor->videoPlayer);
    editor->playVideoWithSpeed();
    driver_->advance(0.5);
    auto shown = editor->videoPlayerLayer->currentImage();
    ASSERT_TRUE(shown);
    EXPECT_LT(distance(chaintest::colorAt(*shown, 0.5, 0.5), expected), 0.04) << "the preview";

    editor->doneFilterClick();
    driver_->advance(1);
    driver_->tap(editor->btnSave);
    driver_->advance(0.5);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    // The wait ends on a finished movie or on a stopped export, so a failure does not use up the
    // whole time limit. The toast text is printed with the failure, as it may name the reason.
    loop().runUntil([&] { return share->finalVideoURL.has_value() || share->isStopped(); }, 240);
    ASSERT_TRUE(share->finalVideoURL) << ui::Toast::text();
    auto frame = chaintest::frameAt(*share->finalVideoURL, 0.5);
    ASSERT_TRUE(frame);
    EXPECT_LT(distance(chaintest::colorAt(*frame, 0.5, 0.5), expected), 0.05) << "the movie";
}

// Follows a download from the tap to the panel: the files are unpacked, the database lists the
// pack once, and the panel swaps the download card for the pack's items.
TEST_F(VideoEditorColourTest, APackDownloadedFromThePanelShowsItsFilters) {
    auto pack = servedPack("FILM", filterPackZip("FILM"));
    AppDelegate::shared()->arrFilters = PackCategoryStrip::List{pack};
    auto editor = open();
    ASSERT_TRUE(editor);
    tool(*editor, "Filter");
    auto at = PackCategoryStrip::position(editor->arrayFilterCategory, "FILM");
    ASSERT_TRUE(at);
    editor->didSelectItem(*editor->collectionVwFilterCategory, {0, int(*at)});
    ASSERT_FALSE(editor->btnFilterDownload->isHidden());
    driver_->tap(editor->btnFilterDownload->btnDownload);
    // The install is waited for first, then the clock is moved so that the panel can take up the
    // result. Checking the panel straight after the wait could still find the old state.
    EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
    driver_->advance(1);

    EXPECT_TRUE(fs::is_regular_file(StoragePaths::documents() / "FILTER" / "FILM" / "LUT" / "1.png"));
    auto rows = DBController::getCategoryFilter();
    // Counting instead of searching also catches a pack that was entered twice.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "FILM"), 1);
    EXPECT_TRUE(editor->processingView->isHidden());
    EXPECT_TRUE(editor->btnFilterDownload->isHidden());
    // One lookup in the pack plus the entry that clears the filter makes two items.
    EXPECT_EQ(editor->collectionVwFilters->numberOfItems(0), 2);
}

// The same path for a background pack, which has a different layout: pictures in Main with their
// thumbnails in Thumb, and no lookups. Type 3 sends it to the BORDER folder and the borders table.
TEST_F(VideoEditorColourTest, APatternPackDownloadedFromThePanelShowsItsItems) {
    auto basic = StoragePaths::documents() / "BORDER" / "BASIC";
    auto read = [](const fs::path& file) { return foundation::readFile(file).value_or(""); };
    auto pack = servedPack("WAVES", {{"WAVES/", ""},
                                     {"WAVES/WAVES.png", read(basic / "BASIC.png")},
                                     {"WAVES/Thumb/1.png", read(basic / "Thumb" / "1.png")},
                                     {"WAVES/Main/1.png", read(basic / "Main" / "1.png")}});
    pack->itemType = 3;
    AppDelegate::shared()->arrBorders = PackCategoryStrip::List{pack};
    auto editor = open();
    ASSERT_TRUE(editor);
    tool(*editor, "Background");
    auto at = PackCategoryStrip::position(editor->arrayBackgroundCategory, "WAVES");
    ASSERT_TRUE(at);
    editor->didSelectItem(*editor->collectionVwBackgroundCategory, {0, int(*at)});
    ASSERT_FALSE(editor->btnBackgroundDownload->isHidden());
    driver_->tap(editor->btnBackgroundDownload->btnDownload);
    EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
    driver_->advance(1);

    EXPECT_TRUE(fs::is_regular_file(StoragePaths::documents() / "BORDER" / "WAVES" / "Main" / "1.png"));
    auto rows = DBController::getCategoryBorders();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "WAVES"), 1);
    EXPECT_TRUE(editor->btnBackgroundDownload->isHidden());
    // Unlike the filters, a pattern pack has no clearing entry in front, so its one picture is
    // item 0.
    ASSERT_EQ(editor->collectionVwBackgrounds->numberOfItems(0), 1);
    editor->didSelectItem(*editor->collectionVwBackgrounds, {0, 0});
    EXPECT_TRUE(editor->patternImage);
}

// The second entry climbs two folders up from FILTER/FILM and would land in the documents folder
// itself, which is where the test looks for it. The whole pack must be refused: the folder made by
// the first, proper entry may not stay behind, and the database gets no row.
TEST_F(VideoEditorColourTest, AHostilePackWritesNothingAndSaysSo) {
    auto pack = servedPack("FILM", {{"FILM/", ""}, {"FILM/../../escaped.png", "x"}});
    AppDelegate::shared()->arrFilters = PackCategoryStrip::List{pack};
    auto editor = open();
    ASSERT_TRUE(editor);
    tool(*editor, "Filter");
    auto at = PackCategoryStrip::position(editor->arrayFilterCategory, "FILM");
    ASSERT_TRUE(at);
    editor->didSelectItem(*editor->collectionVwFilterCategory, {0, int(*at)});
    driver_->tap(editor->btnFilterDownload->btnDownload);
    EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
    driver_->advance(1);

    EXPECT_EQ(ui::Toast::text(), "Fail to download.");
    EXPECT_FALSE(fs::exists(StoragePaths::documents() / "FILTER" / "FILM"));
    EXPECT_FALSE(fs::exists(StoragePaths::documents() / "escaped.png"));
    auto rows = DBController::getCategoryFilter();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "FILM"), 0);
    EXPECT_TRUE(editor->processingView->isHidden());
    EXPECT_EQ(editor->collectionVwFilters->numberOfItems(0), 0);
    // The card offers the pack again.
    EXPECT_FALSE(editor->btnFilterDownload->isHidden());
    // The card must still hold the very same pack object, so that a second tap can start the
    // download again.
    EXPECT_EQ(editor->btnFilterDownload->sticker(), pack);
}


// WAVES is listed first but only offered, so the installed DOTS goes ahead of it. The positions
// used below follow from that: BLUR 0, COLOR 1, BASIC 2, DOTS 3, WAVES 4.
TEST_F(VideoEditorColourTest, TheBackgroundStripAndItsChoices) {
    auto pattern = listedPack("DOTS", 1), offered = listedPack("WAVES", 0);
    pattern->itemType = offered->itemType = 3;
    AppDelegate::shared()->arrBorders = PackCategoryStrip::List{offered, pattern};
    auto editor = open();
    ASSERT_TRUE(editor);
    tool(*editor, "Background");
    EXPECT_EQ(names(editor->arrayBackgroundCategory),
              (std::vector<std::string>{"BLUR", "COLOR", "BASIC", "DOTS", "WAVES", "STORE"}));
    // "BLUR": the item strip hides, the slider shows, the copy runs behind the clip.
    editor->didSelectItem(*editor->collectionVwBackgroundCategory, {0, 0});
    driver_->advance(0.5);
    EXPECT_TRUE(editor->isBlurBackgroundSelected);
    EXPECT_TRUE(editor->collectionVwBackgrounds->isHidden());
    EXPECT_FALSE(editor->sliderBackgroundBlur->isHidden());
    ASSERT_TRUE(editor->blurPlayerLayer);
    // The copy has to live inside the canvas view to be seen as its background.
    EXPECT_EQ(editor->blurPlayerLayer->superview(), editor->viewMain.get());
    // A palette colour turns the copy off and colours the canvas.
    editor->didSelectItem(*editor->collectionVwBackgroundCategory, {0, 1});
    editor->didSelectItem(*editor->collectionVwBackgrounds, {0, 3});
    EXPECT_FALSE(editor->isBlurBackgroundSelected);
    EXPECT_FALSE(editor->blurPlayerLayer);
    // Item 0 of this strip is not a palette colour, so the palette is shifted by one: item 3 shows
    // colour 2.
    EXPECT_EQ(editor->viewMain->backgroundColor(), AppDelegate::shared()->getAllColor().at(2));
    EXPECT_TRUE(editor->viewBackgroundSize->isHidden());
    // A pattern of the built-in pack: tiled, with its size slider.
    editor->didSelectItem(*editor->collectionVwBackgroundCategory, {0, 2});
    ASSERT_GT(editor->collectionVwBackgrounds->numberOfItems(0), 1);
    editor->didSelectItem(*editor->collectionVwBackgrounds, {0, 1});
    EXPECT_TRUE(editor->patternImage);
    EXPECT_TRUE(editor->viewMain->backgroundPattern());
    EXPECT_FALSE(editor->viewBackgroundSize->isHidden());
    // A pack not installed: the card and no items.
    editor->didSelectItem(*editor->collectionVwBackgroundCategory, {0, 4});
    EXPECT_FALSE(editor->btnBackgroundDownload->isHidden());
    EXPECT_EQ(editor->collectionVwBackgrounds->numberOfItems(0), 0);
}

// Save names the background the canvas shows and, when one is chosen, the filter.
TEST_F(VideoEditorColourTest, SaveSendsTheEventsOfTheChosenBackgroundAndFilter) {
    // A `filterRow` of 0 means that no filter is chosen, which matches item 0 being the clearing
    // entry.
    struct Case {
        const char* background;
        std::function<void(VideoEditorViewController&)> choose;
        size_t filterRow;
    };
    auto palette = [](VideoEditorViewController& e) {
        e.didSelectItem(*e.collectionVwBackgroundCategory, {0, 1});
        e.didSelectItem(*e.collectionVwBackgrounds, {0, 3});
    };
    const Case cases[] = {
        {"Video Created With Color Background", palette, 0},
        {"Video Created With Blur Background",
         [](VideoEditorViewController& e) { e.didSelectItem(*e.collectionVwBackgroundCategory, {0, 0}); }, 2},
        {"Video Created With Textured Background",
         [](VideoEditorViewController& e) {
             e.didSelectItem(*e.collectionVwBackgroundCategory, {0, 2});
             e.didSelectItem(*e.collectionVwBackgrounds, {0, 1});
         },
         1},
    };
    int clips = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        // Each round gets a clip with its own name, so the rounds do not share a movie file.
        auto editor = open(nullptr, "clip" + std::to_string(++clips));
        ASSERT_TRUE(editor);
        tool(*editor, "Background");
        c.choose(*editor);
        driver_->advance(0.5);
        if (c.filterRow > 0) {
            tool(*editor, "Filter");
            chooseFilter(*editor, "COLOR", c.filterRow);
        }
        // Cleared after the choices and just before saving, so only events sent by the save are
        // counted.
        sys::EventRecorder::shared().clear();
        editor->saveClick();
        driver_->advance(1);
        std::vector<std::string> sent;
        for (const auto& e : sys::EventRecorder::shared().eventsOfKind("analytics")) {
            auto name = e.detail["name"].get<std::string>();
            // Keeps the names that begin with this prefix; rfind with position 0 only looks at the
            // start of the text. Other analytics sent during the save do not disturb the
            // comparison.
            if (name.rfind("Video Created With", 0) == 0) sent.push_back(name);
        }
        std::vector<std::string> expected = {c.background};
        if (c.filterRow > 0) expected.push_back("Video Created With Filter");
        // The lists must match exactly: one event for the background, followed by the filter's
        // event when there is one. An event for a background that is not shown would fail here.
        EXPECT_EQ(sent, expected);
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(VideoEditorColourTest, ADraftKeepsTheBackground) {
    struct Case {
        const char* name;
        std::function<void(VideoEditorViewController&)> choose;
        // The number stored in the draft for the kind of background: 0 for a colour, 1 for a
        // pattern and 2 for the blurred copy. Saved drafts contain these numbers, so they cannot
        // be reassigned.
        uint64_t type;
        std::function<void(VideoEditorViewController&)> check;
    };
    const Case cases[] = {
        {"blur",
         [](VideoEditorViewController& e) {
             // The slider is set before the background is chosen, so the test also covers that
             // choosing does not reset it.
             e.sliderBackgroundBlur->setValue(20);
             e.selectBackgroundCategory(0);
         },
         2,
         [](VideoEditorViewController& e) {
             EXPECT_TRUE(e.isBlurBackgroundSelected);
             EXPECT_NEAR(e.sliderBackgroundBlur->value(), 20, 1e-6);
         }},
        {"palette colour",
         [](VideoEditorViewController& e) {
             e.selectBackgroundCategory(1);
             e.selectBackgroundItem(5);
         },
         0,
         [](VideoEditorViewController& e) {
             EXPECT_EQ(e.viewMain->backgroundColor(), AppDelegate::shared()->getAllColor().at(4));
             ASSERT_TRUE(e.indexPathSelectedBackground);
             // Item 5 with colour 4 is the same shift by one as in the strip, checked here after a
             // reload.
             EXPECT_EQ(e.indexPathSelectedBackground->item, 5);
         }},
        {"pattern",
         [](VideoEditorViewController& e) {
             e.selectBackgroundCategory(2);
             e.sliderBackgroundSize->setValue(3);
             e.selectBackgroundItem(1);
         },
         1,
         [](VideoEditorViewController& e) {
             EXPECT_TRUE(e.patternImage);
             ASSERT_TRUE(e.indexPathSelectedBackground);
             EXPECT_EQ(PackCategoryStrip::nameAt(e.arrayBackgroundCategory, size_t(e.indexPathSelectedBackground->section)),
                       "BASIC");
             EXPECT_EQ(e.indexPathSelectedBackground->item, 1);
             EXPECT_NEAR(e.sliderBackgroundSize->value(), 3, 1e-6);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the drafts of the earlier rounds, since saveAndReload expects to find just one.
        // A list that cannot be loaded counts as empty.
        for (const auto& d : DraftArchive::loadDrafts().value_or(std::vector<std::shared_ptr<Draft>>{}))
            DraftArchive::deleteDraft(*d);
        auto editor = open(nullptr, c.name);
        ASSERT_TRUE(editor);
        c.choose(*editor);
        auto saved = saveAndReload(*editor);
        ASSERT_TRUE(saved && saved->draftVideo);
        EXPECT_EQ(saved->draftVideo->backgroundType, c.type);
        auto reopened = open(saved);
        ASSERT_TRUE(reopened);
        // An ASSERT inside a check returns from that lambda only, so the clean-up below still
        // runs.
        c.check(*reopened);
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

// A draft's pattern whose pack is gone: the picture still comes from the
// stored path, and no item of another category is shown as chosen.
TEST_F(VideoEditorColourTest, APatternOfAGonePackIsKeptWithoutAChosenItem) {
    auto editor = open();
    ASSERT_TRUE(editor);
    editor->selectBackgroundCategory(2);
    editor->selectBackgroundItem(0);
    auto saved = saveAndReload(*editor);
    ASSERT_TRUE(saved && saved->draftVideo);
    auto basic = StoragePaths::documents() / "BORDER" / "BASIC";
    // Only the picture is put on disk; OLD is never listed as a pack. That separates the two
    // things a reopened draft needs: a file to draw and a strip item to mark.
    fs::create_directories(StoragePaths::documents() / "BORDER" / "OLD" / "Main");
    fs::copy_file(basic / "Main" / "1.png", StoragePaths::documents() / "BORDER" / "OLD" / "Main" / "1.png");
    saved->draftVideo->strPatternImagePath = "/OLD/Main/1.png";
    auto reopened = open(saved);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->patternImage);
    // The index must stay unset. Falling back to some position would mark an item of another pack
    // as chosen.
    EXPECT_FALSE(reopened->indexPathSelectedBackground);
    nav_->popToRootViewController(false);
    driver_->advance(1);
    // The end of the path has the expected Main/1.png form, but it leads out of the borders
    // folder, so no picture may be loaded from it.
    saved->draftVideo->strPatternImagePath = "/../../../etc/Main/1.png";
    auto hostile = open(saved);
    ASSERT_TRUE(hostile);
    EXPECT_FALSE(hostile->patternImage);
}

// A portrait clip on a square canvas over its blurred copy: the movie's
// side bands show the clip's colour, not black.
TEST_F(VideoEditorColourTest, TheBlurredBackgroundFillsTheMoviesBands) {
    ui::ScreenFactory::registerScreen("Comman", "ShareViewController",
                                      [] { return std::make_shared<ShareViewController>(); });
    foundation::UserDefaults::standard().setBool("AutoSave", false);
    const Color green = Color::rgba(0.2, 0.65, 0.35, 1);
    auto editor = openOverBlur({movie("portrait", 1, 90, 160, {green})});
    ASSERT_TRUE(editor && editor->isBlurBackgroundSelected);
    // The live copy shows the clip's colour behind it, from the frames
    // composed for the clip's own view: it asks the item for no
    // canvas-filling size of its own.
    ASSERT_TRUE(editor->blurPlayerLayer && editor->videoPlayerLayer);
    waitForPlayer(editor->videoPlayer);
    editor->playVideoWithSpeed();
    driver_->advance(0.5);
    auto copy = editor->blurPlayerLayer->currentImage();
    ASSERT_TRUE(copy);
    EXPECT_LT(distance(chaintest::colorAt(*copy, 0.5, 0.5), green), 0.05) << "the live copy";
    // Both layers take their frames from one player item, so a larger request by the copy would
    // make every frame more costly to compose.
    EXPECT_EQ(editor->videoPlayer->currentItem()->frameSizeLimit(), editor->videoPlayerLayer->pictureRequest());
    editor->doneBackgroundClick();
    driver_->advance(1);
    driver_->tap(editor->btnSave);
    driver_->advance(0.5);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    // NaN would mean that no blur radius was handed over.
    EXPECT_FALSE(std::isnan(share->backgroundBlurRadius));
    loop().runUntil([&] { return share->finalVideoURL.has_value() || share->isStopped(); }, 240);
    ASSERT_TRUE(share->finalVideoURL) << ui::Toast::text();
    auto frame = chaintest::frameAt(*share->finalVideoURL, 0.5);
    ASSERT_TRUE(frame);
    EXPECT_NEAR(double(frame->pixelWidth()) / frame->pixelHeight(), 1.0, 0.02) << "a square movie";
    // The bands reach in to about 0.22 from each side, so 0.04 and 0.96 lie well inside them.
    // Black would be 0.65 away from this green, far beyond the limit of 0.08.
    EXPECT_LT(distance(chaintest::colorAt(*frame, 0.04, 0.5), green), 0.08) << "the left band";
    EXPECT_LT(distance(chaintest::colorAt(*frame, 0.96, 0.5), green), 0.08) << "the right band";
}

// A red clip played into a blue one over the blurred copy: the canvas
// shows a clip's colour at every frame across the change, both where the
// clip is and in the bands beside it, never the white canvas left between
// the views of one clip and the first frames of the next.
TEST_F(VideoEditorColourTest, TheCanvasShowsAPictureAtEveryFrameAcrossAClipChange) {
    const Color red = Color::rgba(0.8, 0.15, 0.1, 1), blue = Color::rgba(0.1, 0.2, 0.8, 1);
    auto editor = openOverBlur({movie("red", 1, 90, 160, {red}), movie("blue", 1, 90, 160, {blue})});
    ASSERT_TRUE(editor && editor->isBlurBackgroundSelected);
    editor->doneBackgroundClick();
    driver_->advance(1);
    waitForPlayer(editor->videoPlayer);
    // The clock is moved inside the condition: waiting alone would not bring new pictures to the
    // layers.
    ASSERT_TRUE(loop().runUntil([&] {
        driver_->advance(0.02);
        return editor->blurPlayerLayer && editor->blurPlayerLayer->currentImage() && editor->videoPlayerLayer->currentImage();
    }, 20)) << "the first clip shows";
    // The screenshot covers the whole window, so the canvas is needed in window coordinates.
    const auto canvas = editor->viewMain->convertRectTo(editor->viewMain->bounds(), nullptr);
    struct Spot { const char* name; double fx, fy; };
    const Spot spots[] = {{"the clip", 0.5, 0.5}, {"the band beside it", 0.06, 0.5}};
    // Each spot shows the red or the blue clip; answers which, or "" for neither.
    auto shown = [&](const graphics::Image& shot, const Spot& spot) -> std::string {
        // A spot is a fraction of the canvas. It is turned into a window position first and then
        // into a fraction of the screenshot, which is what colorAt expects.
        const double x = canvas.minX() + canvas.width() * spot.fx, y = canvas.minY() + canvas.height() * spot.fy;
        const Color c = chaintest::colorAt(shot, x / shot.pixelWidth(), y / shot.pixelHeight());
        // Red and blue are 0.7 apart, so with a limit of 0.15 no colour can count as both. White
        // is at least 0.9 from either and gives the empty answer.
        return distance(c, red) < 0.15 ? "red" : distance(c, blue) < 0.15 ? "blue" : "";
    };
    editor->playVideoWithSpeed();
    // Frame by frame through the change and the next clip's first frames.
    int framesAfterChange = 0;
    // Stops 20 frames after the change, or after 150 frames, which is 2.5 seconds, if the change
    // does not come.
    for (int frame = 0; frame < 150 && framesAfterChange < 20; ++frame) {
        driver_->advance(1.0 / 60);
        if (editor->currentPlayingIndex == 1) ++framesAfterChange;
        auto shot = driver_->screenshot();
        ASSERT_TRUE(shot);
        for (const auto& spot : spots)
            ASSERT_NE(shown(*shot, spot), "") << spot.name << " shows no clip at frame " << frame
                                              << (editor->currentPlayingIndex == 1 ? ", after the change" : "");
    }
    // Without this check the loop could pass on the first clip alone, never having seen a change.
    ASSERT_EQ(editor->currentPlayingIndex, 1u) << "the second clip plays";
    // Paused on it (a slow machine's decoder may lag behind the clock).
    editor->pauseVideo();
    waitForPlayer(editor->videoPlayer);
    // The loop above accepts either colour, so a picture stuck on the first clip would pass it.
    // Here both the clip and its band have to turn blue.
    ASSERT_TRUE(loop().runUntil([&] {
        driver_->advance(1.0 / 60);
        auto shot = driver_->screenshot();
        return shot && shown(*shot, spots[0]) == "blue" && shown(*shot, spots[1]) == "blue";
    }, 20)) << "the second clip's picture replaces the first's";
}

// The "STORE" entries push the shared store list at their kind's section;
// the panel's choices stay as they were.
TEST_F(VideoEditorColourTest, TheStoreEntriesOpenTheStoreAtTheirSection) {
    auto filters = std::make_shared<StoreItem>(), borders = std::make_shared<StoreItem>();
    filters->sectionType = 2;
    borders->sectionType = 3;
    // The borders come first on purpose of the check: simply opening the first section would fail
    // the filter case.
    AppDelegate::shared()->arrayStore = std::vector<std::shared_ptr<StoreItem>>{borders, filters};
    struct Case {
        const char* tool;
        std::shared_ptr<StoreItem> section;
    };
    for (const auto& c : {Case{"Filter", filters}, Case{"Background", borders}}) {
        SCOPED_TRACE(c.tool);
        auto editor = open(nullptr, c.tool);
        ASSERT_TRUE(editor);
        tool(*editor, c.tool);
        const bool filter = std::string(c.tool) == "Filter";
        auto& list = filter ? editor->arrayFilterCategory : editor->arrayBackgroundCategory;
        auto& strip = filter ? editor->collectionVwFilterCategory : editor->collectionVwBackgroundCategory;
        // Copied before the tap, so it can be compared afterwards. STORE is an entry of the strip
        // but not a category, and tapping it must leave the shown category alone.
        const size_t shownBefore = filter ? editor->selectedFilterCategory : editor->selectedBackgroundCategory;
        // STORE is the last entry, whatever number of packs stands before it.
        editor->didSelectItem(*strip, {0, int(list.size() - 1)});
        driver_->advance(1);
        auto store = std::dynamic_pointer_cast<StoreListViewController>(AppDelegate::shared()->storeListViewController);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->item, c.section);
        EXPECT_EQ(nav_->topViewController(), store);
        EXPECT_EQ(filter ? editor->selectedFilterCategory : editor->selectedBackgroundCategory, shownBefore);
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

}  // namespace
}  // namespace velta
