// The video collage's project draft: "Save Project" writes it and leaves,
// and the draft reopens the same collage (cells, places, ranges, ratio,
// spacing, corners and each cell's zoom); Save writes it while the share
// screen is on top, and a second Save replaces it rather than adding one.

#include <algorithm>

#include "input/TavorinMediaPickerDelegate.h"
#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "model/Photo.h"
#include "model/StoragePaths.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ScrollView.h"
#include "share/ShareViewController.h"
#include "tests/editors/videocollage/VideoCollageFixture.h"

namespace velta::videocollagetest {
namespace {

const std::vector<std::string> kTwo = {"7_7_150_306", "164_7_150_306"};

// A failed load comes back as an empty list, so callers that expect one draft fail on the count
// instead of on a null pointer.
std::vector<std::shared_ptr<Draft>> storedDrafts() {
    auto drafts = DraftArchive::loadDrafts();
    return drafts ? *drafts : std::vector<std::shared_ptr<Draft>>{};
}

TEST_F(VideoCollageTest, SaveProjectWritesADraftThatReopensTheSameCollage) {
    auto photo = addPhoto("a.jpg", 400, 300);
    auto clip = addMovie("c.mov", 64, 48, 15);
    // The clip comes first here, so cell 0 has the range and volume and cell 1 has the zoom.
    auto collage = open({clip, photo}, kTwo);
    ASSERT_TRUE(collage && collage->isLoaded());
    collage->selectRatio(3);  // "Story"
    // One call moves the spacing on to step 1, the value looked for in the saved record and in the
    // reopened collage.
    collage->changeSpacing();
    pass(0.5);
    collage->sliderLayoutRadius->setValue(5);
    // Setting the slider's value does not stand for a drag, so its change handler is called by
    // hand to apply the radius.
    collage->sliderLayoutCornerValueChanged();
    // From 3/30 to 9/30 of a second, inside the half-second clip. Whole frame counts let the
    // reopened times be compared exactly.
    collage->arrayVideoURLs[0]->setRange(media::Time(3, 30), media::Time(9, 30));
    collage->arrayVideoURLs[0]->videoVolume = 0.3;
    auto& scroll = *collage->cellPlayback[1].scroll;
    // A fifth above the smallest zoom, so a draft that loses the zoom and opens at the fitted
    // scale is noticed.
    scroll.setZoomScale(scroll.minimumZoomScale() * 1.2);
    // Comes after the zoom, because a change of scale can move the offset.
    scroll.setContentOffset({12, 7});
    // Read back from the view instead of computed, so a limit applied by the scroll view cannot
    // upset the later comparison.
    const double zoom = scroll.zoomScale();

    // Leaving asks first; the draft is written by the "Save Project" button, which then returns to
    // the root screen.
    collage->backClick();
    pass(1);
    auto button = driver_->findByTitle("Save Project");
    ASSERT_TRUE(button);
    driver_->tap(button);
    pass(1);
    EXPECT_EQ(nav_->topViewController(), root_);

    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    auto draft = drafts.front();
    EXPECT_EQ(draft->draftType, Draft::kTypeGridCollage);
    // The draft's name is also the key to its folder, where the thumbnail lies.
    auto folder = StoragePaths::draftFolder(draft->draftName.value_or(""));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::exists(*folder / "DraftThumb.png"));
    ASSERT_TRUE(draft->draftCollage);
    const auto& record = *draft->draftCollage;
    ASSERT_EQ(record.arrayPhotos.size(), 2u);
    // The order of the stored photos is the order of the cells; the frames are matched to them by
    // index.
    EXPECT_EQ(record.arrayPhotos[0]->assetIdentifier, clip->localIdentifier);
    EXPECT_EQ(record.arrayPhotos[1]->assetIdentifier, photo->localIdentifier);
    EXPECT_EQ(record.arrSelectedFrames, kTwo);
    EXPECT_EQ(record.layoutSpacing, 1u);

    auto reopened = openDraft(draft);
    ASSERT_TRUE(reopened && reopened->isLoaded());
    ASSERT_EQ(reopened->arrayVideoURLs.size(), 2u);
    EXPECT_EQ(reopened->arrayVideoURLs[0]->asset, clip->localIdentifier);
    EXPECT_EQ(reopened->arrayVideoURLs[0]->videoStartTime, media::Time(3, 30));
    EXPECT_EQ(reopened->arrayVideoURLs[0]->videoEndTime, media::Time(9, 30));
    EXPECT_NEAR(reopened->arrayVideoURLs[0]->videoVolume, 0.3, 1e-6);  // kept as a 32-bit float
    EXPECT_EQ(reopened->selectedRatio, 3u);
    EXPECT_EQ(reopened->selectedFrame_space, 1);
    EXPECT_EQ(reopened->sliderLayoutRadius->value(), 5);
    // The radius must reach the cell's view as well as the slider, so both are checked.
    EXPECT_EQ(reopened->viewMain->viewWithTag(1001)->cornerRadius(), 5);
    auto& again = *reopened->cellPlayback[1].scroll;
    // Compared with the zoom read before saving. Both offset and scale must be restored, since the
    // picture's place in the cell depends on the two together.
    EXPECT_NEAR(again.zoomScale(), zoom, 1e-6);
    EXPECT_NEAR(again.contentOffset().x, 12, 1e-6);
    EXPECT_NEAR(again.contentOffset().y, 7, 1e-6);
}

TEST_F(VideoCollageTest, SaveWritesTheDraftBehindTheShareScreenAndASecondSaveReplacesIt) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addPhoto("b.jpg", 60, 80)}, kTwo);
    ASSERT_TRUE(collage && collage->isLoaded());
    // The same open collage is saved twice. The second round would find two drafts if the first
    // save's draft were not reused.
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE("save " + std::to_string(save));
        collage->saveClick();
        pass(0.5);
        EXPECT_TRUE(std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController()));
        // Read while the share screen is still on top, so the draft must be on disk before the
        // person leaves it.
        auto drafts = storedDrafts();
        ASSERT_EQ(drafts.size(), 1u);
        EXPECT_EQ(drafts.front()->draftName, collage->draft->draftName);
        // Returns from the share screen to the collage, which the next round saves again.
        nav_->popViewController(false);
        pass(0.5);
    }
}

TEST_F(VideoCollageTest, ADraftWithoutFramesForItsCellsTakesTheFirstLayout) {
    auto first = addPhoto("a.jpg", 80, 60), second = addPhoto("b.jpg", 60, 80);
    struct Case {
        const char* what;
        std::optional<std::vector<std::string>> frames;
    };
    // Two ways for frames not to fit: none at all, or fewer than there are cells. In the second,
    // cell 1 would have no frame to stand in.
    const Case cases[] = {{"no layout", std::nullopt}, {"one frame for two cells", std::vector<std::string>{"7_7_306_306"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = std::make_shared<Collage>();
        for (const auto& asset : {first, second}) {
            auto photo = std::make_shared<Photo>();
            photo->assetIdentifier = asset->localIdentifier;
            record->arrayPhotos.push_back(photo);
        }
        record->arrSelectedFrames = c.frames;
        auto draft = std::make_shared<Draft>();
        draft->draftType = Draft::kTypeGridCollage;
        draft->draftCollage = record;
        auto collage = openDraft(draft);
        ASSERT_TRUE(collage && collage->isLoaded());
        ASSERT_FALSE(collage->arrayLayout.empty());
        // The replacement is the first entry of the layouts the collage offers for its items, not
        // a fixed frame.
        EXPECT_EQ(collage->arrSelectedFrames, collage->arrayLayout.front());
        // Both cells need a real width; a cell without a frame would show up here as 0.
        for (int i = 0; i < 2; ++i) EXPECT_GT(collage->viewMain->viewWithTag(1000 + i)->frame().width(), 0);
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

// A clip picked as a file (kept where start-up cleans) and a turned photo
// come back from the draft's own files once the sources are gone; a second
// save keeps them.
TEST_F(VideoCollageTest, ADraftKeepsAPickedClipFileAndATurnedPhotoAfterTheSourcesAreGone) {
    auto collage = open({addPhoto("a.jpg", 80, 40), addPhoto("b.jpg", 60, 60)}, kTwo);
    ASSERT_TRUE(collage && collage->isLoaded());
    auto select = [&](size_t cell) {
        driver_->tap(collage->viewMain->viewWithTag(1000 + int(cell)));
        pass(0.5);
    };
    select(0);
    const auto& strip = collage->arrayAdjust;
    // The row is looked up by title, and its distance from the start is the index that the strip's
    // handler expects. It is used at once, before a new selection can refill the list.
    auto rotate = std::find_if(strip.begin(), strip.end(),
                               [](const auto& item) { return item->strEditFeatureTitle == "Rotate"; });
    ASSERT_NE(rotate, strip.end());
    collage->collectionVwAdjustDidSelect(size_t(rotate - strip.begin()));
    pass(0.5);
    // Ends the first cell's selection before the other cell is tapped.
    collage->hideAdjust();
    pass(0.5);

    auto working = StoragePaths::documents() / "VIDEOS";
    fs::create_directories(working);
    auto picked = working / "picked.mov";
    // A copy is picked, so deleting it later leaves the library's own movie alone.
    fs::copy_file(addMovie("d.mov", 64, 48, 15)->filePath, picked);
    select(1);
    // Cell 1 turns from a photo into a clip that came in as a path and not as a library item.
    collage->imageSelectionDidFinishWithImage(PickedMedia(picked));
    pass(1);
    ASSERT_TRUE(collage->arrayVideoURLs[1]->isVideo());
    collage->arrayVideoURLs[1]->setRange(media::Time(3, 30), media::Time(9, 30));
    // An installed pack's lookup, kept relative to the filter packs.
    const auto lookup = StoragePaths::documents() / "FILTER" / "Fresh" / "LUT" / "3.png";
    fs::create_directories(lookup.parent_path());
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(512, 512, graphics::Color::rgba(1, 0, 1)), lookup));
    // The record holds the full path while the collage is open; the draft stores it as
    // "/Fresh/LUT/3.png", as checked below.
    collage->arrayVideoURLs[1]->strFilterLUTPath = lookup.string();
    collage->arrayVideoURLs[1]->filterIntensity = 0.6;

    // Saving opens the share screen, so going back to the root passes both that screen and the
    // collage.
    auto saveAndLeave = [&](VideoCollageViewController& screen) {
        screen.saveClick();
        pass(0.5);
        nav_->popToRootViewController(false);
        pass(0.5);
    };
    saveAndLeave(*collage);
    // Lets go of the open collage and then deletes the picked file, so what reopens has to come
    // from the draft.
    collage.reset();
    fs::remove(picked);
    // The first round reads the draft saved by the original collage, the second the one saved by
    // the reopened collage. A save that lost or moved the draft's own files would pass the first
    // round and fail the second.
    for (int reopen = 1; reopen <= 2; ++reopen) {
        SCOPED_TRACE("reopen " + std::to_string(reopen));
        auto drafts = storedDrafts();
        ASSERT_EQ(drafts.size(), 1u);
        auto reopened = openDraft(drafts.front());
        ASSERT_TRUE(reopened && reopened->isLoaded());
        ASSERT_EQ(reopened->arrayVideoURLs.size(), 2u);
        const auto& photo = *reopened->arrayVideoURLs[0];
        ASSERT_FALSE(photo.isVideo());
        ASSERT_TRUE(photo.image && photo.originalImage);
        // The library photo is 80 by 40, so 40 by 80 can only be the turned picture. The original
        // must be turned as well.
        EXPECT_EQ(photo.image->size(), (foundation::Size{40, 80}));
        EXPECT_EQ(photo.originalImage->size(), (foundation::Size{40, 80}));
        const auto& clip = *reopened->arrayVideoURLs[1];
        ASSERT_TRUE(clip.isVideo() && clip.mainURL);
        EXPECT_TRUE(fs::exists(*clip.mainURL));
        EXPECT_EQ(clip.videoStartTime, media::Time(3, 30));
        EXPECT_EQ(clip.videoEndTime, media::Time(9, 30));
        // (9 - 3) / 30 = 0.2 seconds, so the range was restored along with its length.
        EXPECT_NEAR(clip.videoLength, 0.2, 1e-6);
        EXPECT_TRUE(reopened->cellPlayback[1].player);
        // Stored relative and opened absolute: the filter folder is put in front again on loading.
        EXPECT_EQ(fs::path(clip.strFilterLUTPath), lookup);
        EXPECT_EQ(drafts.front()->draftCollage->arrayPhotos[1]->strFilterLUTPath, "/Fresh/LUT/3.png");
        EXPECT_NEAR(clip.filterIntensity, 0.6, 1e-6);
        saveAndLeave(*reopened);
    }
}

// A draft written before cells kept files or lookups (its records hold
// only the library identifiers) opens with its items from the library.
TEST_F(VideoCollageTest, AnOlderDraftWithoutCellFilesOpensFromTheLibrary) {
    auto first = addPhoto("a.jpg", 80, 60);
    auto clip = addMovie("c.mov", 64, 48, 15);
    auto record = std::make_shared<Collage>();
    for (const auto& asset : {first, clip}) {
        auto photo = std::make_shared<Photo>();
        // The identifier is the one field filled in; no file, range, volume or lookup is given.
        photo->assetIdentifier = asset->localIdentifier;
        record->arrayPhotos.push_back(photo);
    }
    record->arrSelectedFrames = kTwo;
    // Writes the draft without a collage screen: the callback puts the record into the new draft
    // and returns true to have it kept.
    auto saved = DraftArchive::saveDraft(nullptr, Draft::kTypeGridCollage, [record](const fs::path&, Draft& draft) {
        draft.draftCollage = record;
        return true;
    });
    ASSERT_TRUE(saved);
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    auto collage = openDraft(drafts.front());
    ASSERT_TRUE(collage && collage->isLoaded());
    ASSERT_EQ(collage->arrayVideoURLs.size(), 2u);
    EXPECT_EQ(collage->arrayVideoURLs[0]->asset, first->localIdentifier);
    EXPECT_FALSE(collage->arrayVideoURLs[0]->isVideo());
    EXPECT_EQ(collage->arrayVideoURLs[1]->asset, clip->localIdentifier);
    // The record does not say which kind an item is, so the kind must come from the library asset.
    EXPECT_TRUE(collage->arrayVideoURLs[1]->isVideo());
    EXPECT_TRUE(collage->cellPlayback[1].player);
}

}  // namespace
}  // namespace velta::videocollagetest
