// The video collage screen over a real photo library: opening with photos
// and a clip, the cells' frames and what each shows, the preview players
// and the end of the longest clip, a reopened draft whose item is gone,
// ratio and layout changes, a load that fails, and leaving.

#include <cmath>
#include <fstream>
#include <functional>

#include "editors/videocollage/VideoCollageRules.h"
#include "model/Collage.h"
#include "model/Draft.h"
#include "model/FrameString.h"
#include "model/Photo.h"
#include "model/StoragePaths.h"
#include "platform/foundation/UserDefaults.h"
#include "share/ShareViewController.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/media/PlayerItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toast.h"
#include "share/export/VideoCollageGeometry.h"
#include "tests/editors/videocollage/VideoCollageFixture.h"

namespace velta::videocollagetest {
namespace {

using foundation::Rect;

// Each test builds its picks with the fixture, opens the screen through `open` or `openDraft`, and
// reads the result straight from the controller: its cell objects, its tagged cell views and its
// players. Screen work needs time, so a `pass` or `waitUntil` stands between an action and the
// checks that depend on it. Cell layouts are strings of x, y, width and height on a 320 by 320
// design square, and `expectFrame` scales them to the real canvas. Draft tests put their records
// together with `recordFor` and `draftOf`, where a record and its frame share an index.
const std::vector<std::string> kThreeCells = {"7_7_150_306", "164_7_150_150", "164_164_150_150"};

// Compares a cell with its design frame, scaling each axis on its own because the canvas need not
// be square. On a 640 by 360 canvas the factors are 2 and 1.125, so a design origin of 164, 7 is
// expected at 328, 7.875.
void expectFrame(const ui::View& cell, const Rect& design, foundation::Size canvas, const std::string& what) {
    double sx = canvas.width / 320, sy = canvas.height / 320;
    Rect f = cell.frame();
    EXPECT_NEAR(f.origin.x, design.origin.x * sx, 0.01) << what;
    EXPECT_NEAR(f.origin.y, design.origin.y * sy, 0.01) << what;
    EXPECT_NEAR(f.width(), design.width() * sx, 0.01) << what;
    EXPECT_NEAR(f.height(), design.height() * sy, 0.01) << what;
}

// Relies on the scroll view being the cell's first subview. If another kind of view came first,
// the reference cast would throw `std::bad_cast` and end the test there.
ui::ScrollView& scrollOf(const ui::View& cell) {
    return dynamic_cast<ui::ScrollView&>(*cell.subviews().front());
}

TEST_F(VideoCollageTest, PhotosAndAClipOpenInTaggedCellsShowingWhatTheExportCrops) {
    auto first = addPhoto("a.jpg", 400, 300);
    auto second = addPhoto("b.jpg", 300, 400, graphics::Color::rgba(0, 0, 1));
    auto clip = addMovie("c.mov", 1600, 900, 6);
    auto collage = open({first, second, clip}, kThreeCells);
    ASSERT_TRUE(collage);
    ASSERT_TRUE(collage->isLoaded());
    // The count is asserted, not just expected, because the lines below index up to entry 2.
    ASSERT_EQ(collage->arrayVideoURLs.size(), 3u);
    EXPECT_EQ(collage->arrayVideoURLs[0]->type, CollageObject::kPhoto);
    EXPECT_EQ(collage->arrayVideoURLs[1]->type, CollageObject::kPhoto);
    EXPECT_EQ(collage->arrayVideoURLs[2]->type, CollageObject::kVideo);
    EXPECT_EQ(collage->arrayVideoURLs[2]->asset, clip->localIdentifier);
    EXPECT_FALSE(collage->btnPlayPause->isHidden());

    // A square canvas, the cells at the layout's frames scaled to it.
    auto canvas = collage->viewMain->bounds().size;
    // The square canvas matters further down too: with it the 150 by 150 design cell of the clip
    // is itself square, which the crop check depends on.
    EXPECT_NEAR(canvas.width, canvas.height, 0.01);
    for (size_t i = 0; i < kThreeCells.size(); ++i) {
        // Cell views are found by tag, 1000 plus the item's index, so the three cells here carry
        // 1000 to 1002.
        auto cell = collage->viewMain->viewWithTag(1000 + int(i));
        ASSERT_TRUE(cell) << "cell " << i;
        // `parseCell` gives an optional that is dereferenced unchecked, so the strings in these
        // tests must be well formed.
        auto design = *FrameString::parseCell(kThreeCells[i]);
        expectFrame(*cell, design, canvas, "cell " + std::to_string(i));
    }

    // The clip plays a working copy; its cell shows the whole upright
    // picture's middle, as the export crops it.
    const auto& clipCell = *collage->arrayVideoURLs[2];
    // Asserted first because the next two lines dereference the optional path.
    ASSERT_TRUE(clipCell.mainURL);
    EXPECT_EQ(clipCell.mainURL->parent_path().filename(), "VIDEOS");
    // `rfind` with position 0 can match at the very start and nowhere else, so this is a test for
    // the prefix.
    EXPECT_EQ(clipCell.mainURL->filename().string().rfind("lowQuality-", 0), 0u);
    EXPECT_EQ(clipCell.videoVolume, 1.0);
    auto cell = collage->viewMain->viewWithTag(1002);
    auto& scroll = scrollOf(*cell);
    // The content size grows with the zoom, so dividing by the zoom scale gives back the clip's
    // own 1600 by 900.
    EXPECT_NEAR(scroll.contentSize().width / scroll.zoomScale(), 1600, 0.5);
    EXPECT_NEAR(scroll.contentSize().height / scroll.zoomScale(), 900, 0.5);
    Rect crop = VideoCollageGeometry::cropRect(*cell);
    // The crop is in the clip's own pixels. A square cell over a 1600 by 900 picture shows the
    // full height of 900 and a stretch of the width around the middle, so the centre is 800, 450.
    EXPECT_NEAR(crop.midX(), 800, 1);
    EXPECT_NEAR(crop.midY(), 450, 1);
    EXPECT_NEAR(crop.height(), 900, 1);

    // The live picture asks for frames no larger than it draws them.
    auto live = collage->cellPlayback[2].videoView;
    ASSERT_TRUE(live);
    auto request = live->pictureRequest();
    // Frames are requested in pixels while the scroll view works in points, so the bounds below
    // multiply by the screen scale. Rounding up and adding 1 leaves room for rounding in the
    // request.
    double scale = foundation::Device::current().scale;
    EXPECT_GT(request.first, 0);
    EXPECT_LE(request.first, std::ceil(1600 * scroll.zoomScale() * scale) + 1);
    EXPECT_LE(request.second, std::ceil(900 * scroll.zoomScale() * scale) + 1);
    // The upper bound alone would also hold for a large cell; this one shows that the request
    // really is smaller than the source picture.
    EXPECT_LT(request.second, 900);
}

// Uses two clips of different length and a photo, so the end of the preview has to come from the
// longer clip and not from the first one to finish.
TEST_F(VideoCollageTest, TheLongestClipEndsThePreviewAndEveryCellRewinds) {
    auto shortClip = addMovie("short.mov", 64, 48, 9);   // 0.3 s
    auto longClip = addMovie("long.mov", 64, 48, 24);    // 0.8 s
    auto photo = addPhoto("p.jpg", 80, 60);
    auto collage = open({shortClip, longClip, photo}, kThreeCells);
    ASSERT_TRUE(collage && collage->isLoaded());
    ASSERT_TRUE(collage->cellPlayback[0].player && collage->cellPlayback[1].player);
    EXPECT_FALSE(collage->cellPlayback[2].player);
    // A player can exist before its item is ready to play. Both clips are waited for, since a late
    // start would upset the timed checks that follow.
    auto ready = [&] {
        for (size_t i = 0; i < 2; ++i) {
            auto item = collage->cellPlayback[i].player->currentItem();
            if (!item || item->status() != media::PlayerItemStatus::ReadyToPlay) return false;
        }
        return true;
    };
    ASSERT_TRUE(waitUntil(ready));

    collage->playpause();
    EXPECT_TRUE(collage->isVideoPlaying());
    EXPECT_TRUE(collage->btnPlayPause->isSelected());
    // Half a second falls between the two ends, 0.3 s and 0.8 s, so one clip has finished and the
    // other is still running.
    pass(0.5);
    // The short clip waits at its end while the long one plays on.
    EXPECT_EQ(collage->cellPlayback[0].player->rate(), 0);
    EXPECT_GT(collage->cellPlayback[1].player->rate(), 0);
    EXPECT_TRUE(collage->btnPlayPause->isSelected());
    // Brings the total to about 1.1 s, past the long clip's end at 0.8 s, with some margin for the
    // players to start.
    pass(0.6);
    EXPECT_FALSE(collage->isVideoPlaying());
    EXPECT_FALSE(collage->btnPlayPause->isSelected());
    // Rewinding means going back to the cell's own `videoStartTime`, which is the trimmed start
    // and need not be zero.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(collage->cellPlayback[i].player->currentTime(), collage->arrayVideoURLs[i]->videoStartTime)
            << "cell " << i << " rewound";

    // Played again, every clip starts from its start; a pause holds it.
    collage->playpause();
    // Stops short of the short clip's end at 0.3 s, so the pause comes from the second call and
    // not from the clips running out.
    pass(0.2);
    collage->playpause();
    EXPECT_FALSE(collage->isVideoPlaying());
    // A pause that rewound would leave the time at the start. The bound of 0.1 s is half the time
    // played, which allows for a slow start.
    EXPECT_GT(collage->cellPlayback[1].player->currentTime().seconds(), 0.1);
}

// Without a clip there is nothing to play, so the button is hidden, the cells have no player and
// the menu has no entry for music.
TEST_F(VideoCollageTest, PhotosOnlyHaveNoPlayersAndNoMusicEntry) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addPhoto("b.jpg", 60, 80)}, {"7_7_150_306", "164_7_150_306"});
    ASSERT_TRUE(collage && collage->isLoaded());
    EXPECT_TRUE(collage->btnPlayPause->isHidden());
    for (const auto& place : collage->cellPlayback) EXPECT_FALSE(place.player);
    // Small pictures still cover their cells: what a cell shows lies
    // inside its picture.
    const foundation::Size sizes[] = {{80, 60}, {60, 80}};
    // `sizes` follows the order of the picks. At the design size, covering a 150 by 306 cell with
    // the 80 by 60 picture takes a zoom of 306 / 60 = 5.1, which leaves about 29 of its 80 pixels
    // of width in view. The crop therefore has to stay within 0 to 80 and 0 to 60, give or take
    // 0.01.
    for (int i = 0; i < 2; ++i) {
        Rect crop = VideoCollageGeometry::cropRect(*collage->viewMain->viewWithTag(1000 + i));
        EXPECT_GT(crop.width(), 0) << "cell " << i;
        EXPECT_GE(crop.minX(), -0.01) << "cell " << i;
        EXPECT_GE(crop.minY(), -0.01) << "cell " << i;
        EXPECT_LE(crop.maxX(), sizes[i].width + 0.01) << "cell " << i;
        EXPECT_LE(crop.maxY(), sizes[i].height + 0.01) << "cell " << i;
    }
    std::vector<std::string> titles;
    // A missing title becomes an empty string, so it shows up as a difference in the comparison
    // instead of being dropped.
    for (const auto& item : collage->arrayEditFeatures) titles.push_back(item->strEditFeatureTitle.value_or(""));
    // Comparing whole vectors checks the order as well, and an extra entry would fail it.
    EXPECT_EQ(titles, (std::vector<std::string>{"Ratio", "Background", "Adjust", "Layout", "Sticker", "Text"}));
}

// Sets just the library identifier and leaves the other fields at their defaults. An identifier
// that no added item has, such as "gone-item", stands for an item deleted since the draft was
// saved.
std::shared_ptr<Photo> recordFor(const std::string& identifier) {
    auto record = std::make_shared<Photo>();
    record->assetIdentifier = identifier;
    return record;
}

// Record i belongs to frame i, so both lists must have the same length and order. The spacing of 1
// and radius of 6 are read back from the reopened screen.
std::shared_ptr<Draft> draftOf(std::vector<std::shared_ptr<Photo>> records, std::vector<std::string> frames) {
    auto collage = std::make_shared<Collage>();
    collage->arrayPhotos = std::move(records);
    collage->arrSelectedFrames = std::move(frames);
    collage->layoutSpacing = 1;
    collage->layoutRadius = 6;
    auto draft = std::make_shared<Draft>();
    draft->draftName = "VC1";
    draft->draftType = Draft::kTypeGridCollage;
    draft->draftCollage = collage;
    return draft;
}

// The missing record is the middle one of three, so a clip wrongly moved up into the free place
// would be noticed.
TEST_F(VideoCollageTest, ADraftWhoseItemIsGoneKeepsTheOtherCellsInTheirPlaces) {
    auto photo = addPhoto("a.jpg", 400, 300);
    auto clip = addMovie("c.mov", 64, 48, 15);
    auto zoomed = recordFor(photo->localIdentifier);
    zoomed->zoomScale = 1.9;
    zoomed->contentOffset = {40, 30};
    auto trimmed = recordFor(clip->localIdentifier);
    // The times count thirtieths of a second: 6 / 30 is 0.2 s and 12 / 30 is 0.4 s, which makes
    // the saved length 0.2 s. The 15-frame clip lasts 0.5 s, so the range lies inside it.
    trimmed->startTime = media::Time(6, 30);
    trimmed->endTime = media::Time(12, 30);
    trimmed->videoTime = media::Time(6, 30);
    trimmed->videoLength = 0.2;
    trimmed->videoVolume = 0.4;
    auto draft = draftOf({zoomed, recordFor("gone-item"), trimmed}, kThreeCells);

    auto collage = openDraft(draft);
    ASSERT_TRUE(collage && collage->isLoaded());
    // Cell objects exist just for the items found, so their indexes close up: the clip is entry 1
    // here although its record was number 2.
    ASSERT_EQ(collage->arrayVideoURLs.size(), 2u);
    EXPECT_EQ(ui::Toast::text(), "1 item of this project is no longer in the photo library.");
    EXPECT_EQ(collage->selectedFrame_space, 1);
    EXPECT_EQ(collage->sliderLayoutRadius->value(), 6);

    // The clip sits in the third frame, its own, with its saved range.
    auto canvas = collage->viewMain->bounds().size;
    // The expected frames are worked out from all three layout strings with the draft's spacing of
    // 1, so index 2 is still the clip's place.
    auto frames = VideoCollageRules::cellFrames(kThreeCells, 1, canvas);
    EXPECT_EQ(collage->viewMain->viewWithTag(1000)->frame(), frames[0]);
    // Tags follow the closed-up item index while frames follow the original slot, so tag 1001 goes
    // with `frames[2]`. Code that looks up a frame must not derive it from the tag.
    EXPECT_EQ(collage->viewMain->viewWithTag(1001)->frame(), frames[2]);
    EXPECT_FALSE(collage->viewMain->viewWithTag(1002));
    const auto& cell = *collage->arrayVideoURLs[1];
    EXPECT_EQ(cell.videoStartTime, trimmed->startTime);
    EXPECT_EQ(cell.videoEndTime, trimmed->endTime);
    EXPECT_EQ(cell.videoVolume, 0.4);
    // The player item needs the trimmed end as well as the cell object, or the preview would run
    // on past the saved range.
    EXPECT_EQ(collage->cellPlayback[1].player->currentItem()->forwardPlaybackEndTime(), trimmed->endTime);

    // The photo's saved zoom and offset come back once, from its own record.
    auto& scroll = scrollOf(*collage->viewMain->viewWithTag(1000));
    EXPECT_NEAR(scroll.zoomScale(), 1.9, 1e-6);
    EXPECT_NEAR(scroll.contentOffset().x, 40, 1e-6);
    // Laying the cells out again must not apply the draft's zoom a second time, so the photo falls
    // back to its minimum zoom. `scroll` still refers to the view found before the change, so the
    // cell's views have to be kept through it.
    collage->selectRatio(0);
    pass(0.5);
    EXPECT_NEAR(scroll.zoomScale(), scroll.minimumZoomScale(), 1e-6);
}

// With no record found in the library there is no collage to show. The screen reports failure and
// then leaves by itself, which is why the root is checked after a second has passed.
TEST_F(VideoCollageTest, ADraftWithNothingLeftSaysErrorAndGoesBack) {
    auto collage = openDraft(draftOf({recordFor("gone-1"), recordFor("gone-2")}, {"7_7_150_306", "164_7_150_306"}));
    ASSERT_TRUE(collage);
    EXPECT_TRUE(collage->loadFailed());
    EXPECT_EQ(ui::Toast::text(), "Error!");
    pass(1);
    EXPECT_EQ(nav_->topViewController(), root_);
}

TEST_F(VideoCollageTest, RatioLayoutAndSpacingLayTheCellsOutAgain) {
    auto collage = open({addPhoto("a.jpg", 80, 60), addPhoto("b.jpg", 60, 80)}, {"7_7_150_306", "164_7_150_306"});
    ASSERT_TRUE(collage && collage->isLoaded());
    collage->selectRatio(8);  // "16:9"
    pass(0.5);
    auto canvas = collage->viewMain->bounds().size;
    // Read after the wait, since the canvas takes its new shape during it.
    EXPECT_NEAR(canvas.width / canvas.height, 16.0 / 9, 1e-3);
    EXPECT_NEAR(collage->videoOutputResolution.width, 720, 1e-9);
    // 720 * 9 / 16 is 405. The height is rounded because the ratio may not come out as a whole
    // number.
    EXPECT_EQ(std::lround(collage->videoOutputResolution.height), 405);
    // On this wide canvas the two scale factors differ, so mixing up the axes would fail here
    // though it passes on a square one.
    expectFrame(*collage->viewMain->viewWithTag(1001), {164, 7, 150, 306}, canvas, "after the ratio");

    ASSERT_GE(collage->arrayLayout.size(), 2u);
    // Picks a layout other than the current one: entry 1 if entry 0 is in use, else entry 0.
    // Choosing the same one again would prove nothing, hence the assertion that there are at least
    // two.
    size_t other = collage->arrayLayout[0] == collage->arrSelectedFrames ? 1 : 0;
    collage->selectLayout(other);
    pass(0.5);
    EXPECT_EQ(collage->arrSelectedFrames, collage->arrayLayout[other]);
    // `canvas` still holds the size from the ratio change, so this also expects that a new layout
    // leaves the canvas as it was.
    for (size_t i = 0; i < 2; ++i)
        expectFrame(*collage->viewMain->viewWithTag(1000 + int(i)),
                    *FrameString::parseCell(collage->arrayLayout[other][i]), canvas, "after the layout");

    collage->changeSpacing();
    collage->changeSpacing();
    pass(0.5);
    // Two calls to `changeSpacing` must give the same frames that `cellFrames` works out for a
    // spacing of 2.
    auto frames = VideoCollageRules::cellFrames(collage->arrayLayout[other], 2, canvas);
    EXPECT_EQ(collage->viewMain->viewWithTag(1000)->frame(), frames[0]);
}

// An item that cannot be read leaves its cell empty and is named; the
// others load and save. With nothing readable the load stops, the items are
// named and the screen goes back.
TEST_F(VideoCollageTest, AnItemThatCannotBeReadLeavesItsCellEmptyAndIsNamed) {
    auto good = addPhoto("a.jpg", 80, 60);
    auto bad = addPhoto("broken.jpg", 80, 60);
    ASSERT_TRUE(good && bad);
    {
        // Damaged after the pick: the library still lists it.
        std::ofstream broken(bad->filePath, std::ios::binary | std::ios::trunc);
        // The stream closes at the end of this block, so the damaged bytes are on disk before the
        // screen opens the file.
        broken << "not a picture at all";
    }
    // The damaged photo comes first, so the good one gets item index 0 while it keeps the second
    // slot.
    auto collage = open({bad, good}, {"7_7_150_306", "164_7_150_306"});
    ASSERT_TRUE(collage);
    EXPECT_FALSE(collage->loadFailed());
    ASSERT_TRUE(collage->isLoaded());
    ASSERT_EQ(collage->arrayVideoURLs.size(), 1u);
    ASSERT_EQ(collage->cellPlayback.size(), 1u);
    // `slot` keeps the place in the layout, and it is what links the closed-up items to their
    // cells once one is left out.
    EXPECT_EQ(collage->cellPlayback[0].slot, 1u) << "the broken photo's cell stays empty";
    EXPECT_TRUE(collage->viewMain->viewWithTag(1000));
    // Tags count the loaded items, so a single item means tag 1000 and no tag 1001, even though
    // the view lies in the second slot.
    EXPECT_FALSE(collage->viewMain->viewWithTag(1001));
    EXPECT_EQ(ui::Toast::text(), "The picture \"broken.jpg\" could not be read.");
    ui::Toast::dismiss();
    collage->saveClick();
    pass(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController())) << "the collage saves";
    nav_->popToRootViewController(false);
    pass(1);

    auto alsoBad = addPhoto("gone.jpg", 80, 60);
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the next load.
    std::ofstream(alsoBad->filePath, std::ios::binary | std::ios::trunc) << "not a picture either";
    auto nothing = open({bad, alsoBad}, {"7_7_150_306", "164_7_150_306"});
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->loadFailed());
    EXPECT_TRUE(nothing->arrayVideoURLs.empty());
    // Several failures are gathered into one message with a count, and the names come in the order
    // of the picks.
    EXPECT_EQ(ui::Toast::text(), "2 pictures could not be read: \"broken.jpg\", \"gone.jpg\".");
    pass(1);
    EXPECT_EQ(nav_->topViewController(), root_) << "back to the picks";
}

TEST_F(VideoCollageTest, SaveHandsTheCollageToTheShareScreen) {
    // The setting is shared, so it has to be in place before `saveClick`. With 2 the saved
    // picture's longer side is 2048 pixels.
    foundation::UserDefaults::standard().setInteger("ImageQuality", 2);
    struct Case {
        bool withClip;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.withClip ? "a clip among photos" : "photos only");
        // File names differ between the two rounds because both add to the same library within one
        // test.
        std::vector<photos::AssetPtr> picks = {addPhoto(c.withClip ? "c1.jpg" : "p1.jpg", 80, 60),
                                               c.withClip ? addMovie("c.mov", 64, 48, 6) : addPhoto("p2.jpg", 60, 80)};
        auto collage = open(picks, {"7_7_150_306", "164_7_150_306"});
        ASSERT_TRUE(collage && collage->isLoaded());
        collage->selectRatio(3);  // "Story"
        pass(0.5);
        collage->saveClick();
        auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
        ASSERT_TRUE(share);
        auto canvas = collage->viewMain->bounds().size;
        if (!c.withClip) {
            EXPECT_TRUE(share->isImage);
            ASSERT_TRUE(share->videoThumbImage);
            // The "Story" canvas is upright, so the longer side is the height; taking the larger
            // of the two keeps the check free of the ratio.
            EXPECT_EQ(std::max(share->videoThumbImage->pixelWidth(), share->videoThumbImage->pixelHeight()), 2048);
        } else {
            EXPECT_FALSE(share->isImage);
            EXPECT_TRUE(share->isTool);
            EXPECT_EQ(share->toolType, "VideoCollage");
            // An upright 9 to 16 output, 720 by 1280, must arrive with the share screen and not
            // the square size the collage opened with.
            EXPECT_EQ(share->finalVideoResoultion, (foundation::Size{720, 1280}));
            EXPECT_EQ(share->videoDisplaySize, canvas);
            // The same view is handed over, not a copy, so later changes to the canvas would be
            // seen by the share screen too.
            EXPECT_EQ(share->viewMain, collage->viewMain);
            ASSERT_EQ(share->arrayVideoURLs.size(), 2u);
            // Compares pointers: the share screen works on the very cell object the collage holds,
            // so changes on either side reach both.
            EXPECT_EQ(share->arrayVideoURLs[1].get(), collage->arrayVideoURLs[1].get());
        }
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

// What each hand-off to the share screen puts right first, and the movie
// it refuses.
TEST_F(VideoCollageTest, SaveHandOffStartsCleanAndRefusesAMovieUnderOneFrame) {
    // `before` prepares the loaded collage, then Save is pressed, then `check` looks at the
    // outcome. `check` receives a null share screen when the save is refused.
    struct Case {
        const char* what;
        std::function<void(VideoCollageViewController&)> before;
        bool handedOn;
        std::function<void(VideoCollageViewController&, ShareViewController*)> check;
    };
    const Case cases[] = {
        {"a filtered file left by an earlier export",
         [](VideoCollageViewController& c) { c.arrayVideoURLs[1]->filteredURL = "/gone/filtered.mov"; }, true,
         [](VideoCollageViewController& c, ShareViewController*) {
             for (const auto& cell : c.arrayVideoURLs) EXPECT_FALSE(cell->filteredURL);
         }},
        {"a selected cell",
         [this](VideoCollageViewController& c) {
             // An `ASSERT` inside this lambda returns from the lambda alone, so the case still
             // goes on to Save if the selection fails.
             driver_->tap(c.viewMain->viewWithTag(1000));
             pass(0.5);
             ASSERT_TRUE(c.selectedView);
         },
         true,
         [](VideoCollageViewController& c, ShareViewController*) {
             EXPECT_FALSE(c.selectedView);
             // The canvas view itself is handed to the share screen, so a selection border left on
             // a cell would go along with it.
             EXPECT_EQ(c.cellPlayback[0].scroll->borderWidth(), 0);
         }},
        {"a ratio chosen just before Save", [](VideoCollageViewController& c) { c.selectRatio(3); }, true,
         [](VideoCollageViewController&, ShareViewController* share) {
             EXPECT_EQ(share->finalVideoResoultion, (foundation::Size{720, 1280}));
         }},
        {"a clip kept for less than a frame",
         [](VideoCollageViewController& c) {
             // 10 / 600 is about 0.017 s, half of the 0.033 s that one frame lasts at 30 frames a
             // second.
             c.arrayVideoURLs[1]->setRange(media::Time(0, 600), media::Time(10, 600));
         },
         false,
         [](VideoCollageViewController&, ShareViewController*) {
             EXPECT_EQ(ui::Toast::text(), VideoCollageViewController::kTooShortText);
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string tag = std::to_string(n++);
        // The running number gives each case its own file names, p0.jpg and c0.mov, then p1.jpg
        // and c1.mov.
        auto collage = open({addPhoto("p" + tag + ".jpg", 80, 60), addMovie("c" + tag + ".mov", 64, 48, 6)},
                            {"7_7_150_306", "164_7_150_306"});
        ASSERT_TRUE(collage && collage->isLoaded());
        c.before(*collage);
        collage->saveClick();
        auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
        EXPECT_EQ(bool(share), c.handedOn);
        // If a share screen was expected but did not come, the check is skipped, since it may
        // dereference the null pointer. The line above has already recorded the failure.
        if (share || !c.handedOn) c.check(*collage, share.get());
        // Back to the root so that the next case opens its collage from the same state.
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

}  // namespace
}  // namespace velta::videocollagetest
