// The video editor driven as a person would: opened with real movie files,
// its clip list (add, delete, reorder), the preview playing clip after clip
// on the virtual clock, the ratio panel, "Save" to the share screen and the
// back prompt's draft written and reopened.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "editors/video/TrimmingViewController.h"
#include "editors/video/VideoClipTiming.h"
#include "editors/video/VideoEditorViewController.h"
#include "kit/BottomAlertViewController.h"
#include "model/DBController.h"
#include "model/DraftArchive.h"
#include "model/VideoEditor.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/PlayerItem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/SampleMovie.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "share/ShareViewController.h"
#include "tests/editors/video/VideoScreenFixture.h"
#include "tests/support/BlockedDefaults.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// Puts the editor through whole user journeys: a fixture instantiates the screen, gives it movie
// files or a draft, pushes it on a navigation controller and then moves a virtual clock, so
// playback, animations and layout advance only when a test asks. Tests mix simulated touches with
// direct calls on the controller, then read its clip and transition lists, its views, the stored
// drafts and the user defaults. Clip records are shared pointers, so a test can hold one and see
// whether an action edited it in place or replaced it. A second fixture builds on this one for the
// trimming screen, and the last tests check timing arithmetic without a screen.
class VideoEditorScreenTest : public videotest::VideoScreenTest {
protected:
    static void waitForPlayer(const VideoEditorViewController& editor) {
        // The qualified name is needed: this overload hides the base class's function of the same
        // name, so an unqualified call would find only the editor version. The player is read from
        // the editor at the time of the call, so a test can wait again after the editor has moved
        // to another clip.
        VideoScreenTest::waitForPlayer(editor.videoPlayer);
    }

    // Gives back null when the factory does not produce a video editor, so callers assert on the
    // result before using it. When a draft is passed, files and ratioRow are ignored and the
    // clips, ratio and transitions come from the draft.
    std::shared_ptr<VideoEditorViewController> open(std::vector<fs::path> files, int ratioRow = 0,
                                                    std::shared_ptr<Draft> draft = nullptr) {
        auto editor = std::dynamic_pointer_cast<VideoEditorViewController>(
            ui::ScreenFactory::instantiate("Video", "VideoEditorViewController"));
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        // The content goes in before the push, so the editor already has its clips when the
        // navigation controller shows it.
        if (draft)
            editor->setDraft(draft);
        else
            editor->setArrayVideo(files, ratioRow);
        nav_->pushViewController(editor, true);
        // One second on the virtual clock lets the animated push finish before a test reads layout
        // or sends touches.
        driver_->advance(1);
        return editor;
    }

    void tapSheetButton(const std::string& title) {
        auto button = driver_->findByTitle(title);
        // A fatal assertion leaves only this helper, not the calling test. A missing button
        // therefore marks the test as failed, but the lines after the call still run.
        ASSERT_TRUE(button) << title;
        driver_->tap(button);
        driver_->advance(1);
    }

};

TEST_F(VideoEditorScreenTest, NewProjectListsClipsGapsAndTheirTotal) {
    // The stored type must be set before opening, because the editor fills the gaps of a new
    // project from it: three clips have two gaps, hence {5, 5} below.
    foundation::UserDefaults::standard().setInteger("VideoTransitionType", 5);
    auto a = movie("a", 2.0), b = movie("b", 1.0), c = movie("c", 1.5);
    auto editor = open({a, b, c}, 12);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->arrayVideoURLs.size(), 3u);
    EXPECT_EQ(editor->arrayVideoTransition, (std::vector<int64_t>{5, 5}));
    EXPECT_EQ(editor->selectedRatio, 0u) << "a row past the table means Original";
    const auto& first = *editor->arrayVideoURLs[0];
    EXPECT_EQ(first.mainURL, a);
    EXPECT_EQ(first.originalURL, a);
    EXPECT_EQ(first.originalVideoSize, "{160, 90}");
    EXPECT_NEAR(first.videoLength, 2.0, 0.05);
    EXPECT_EQ(first.noOfFrame, 2u);
    EXPECT_TRUE(first.thumbImage);
    // Clips and gaps alternate and "Add Clip" closes the list: clip, gap, clip, gap, clip, add
    // makes 6 items. The seek strip has no gap items, just one section per clip.
    EXPECT_EQ(editor->collectionVwManageVideo->numberOfItems(0), 6);
    EXPECT_EQ(editor->collectionVwSeekBar->numberOfSections(), 3);
    driver_->advance(1);
    // 2.0 + 1.0 + 1.5 = 4.5 s. The two transitions take nothing off the total.
    EXPECT_EQ(editor->lblTotalTime->text(), "00:04.5");
    // Original takes the first clip's shape: 160 x 90.
    auto canvas = editor->viewMain->bounds().size;
    EXPECT_NEAR(canvas.width / canvas.height, 160.0 / 90.0, 0.01);
    // With Original there is no preset output size, so the first clip's own pixel size is handed
    // on.
    EXPECT_EQ(editor->handedOverResolution(), (foundation::Size{160, 90}));
}

TEST_F(VideoEditorScreenTest, AFileWithoutPictureIsRefused) {
    auto a = movie("a", 1.0);
    // The name has a movie's extension but the content is plain text, so the refusal has to come
    // from reading the file.
    fs::path notAMovie = container().documents() / "notes.mov";
    { std::ofstream(notAMovie) << "not a movie"; }
    auto editor = open({a, notAMovie});
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->arrayVideoURLs.size(), 1u);
    // One clip survives, and one clip has no gap, so the refused file must not leave a transition
    // behind.
    EXPECT_TRUE(editor->arrayVideoTransition.empty());
    EXPECT_EQ(ui::Toast::text(), VideoEditorViewController::kErrorText);
    // Nothing to edit at all: the editor leaves instead of showing nothing.
    nav_->popToRootViewController(false);
    driver_->advance(1);
    // The returned pointer is not needed here: the editor is expected to take itself off the
    // stack, and the extra second gives that pop time to finish.
    open({notAMovie});
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), root_);
}

TEST_F(VideoEditorScreenTest, ACroppedCopyReplacesItsClipKeepingItsEdits) {
    auto a = movie("a", 2.0, 320, 180), b = movie("b", 1.0);
    auto cropped = movie("cropped", 2.0, 180, 180);
    auto editor = open({a, b});
    ASSERT_TRUE(editor);
    // Holding the old record keeps it alive after the editor has swapped it out, so its values can
    // still be compared with those of the new one.
    auto old = editor->arrayVideoURLs[0];
    old->videoStartTime = media::Time::makeWithSeconds(0.5, 600);
    old->videoEndTime = media::Time::makeWithSeconds(1.5, 600);
    old->speed = 2;
    old->isCut = true;
    old->transform = foundation::AffineTransform::rotation(M_PI / 2);
    old->videoCenter = {40, 50};
    editor->updateVideoObject(old, cropped);
    // The clip is fetched again because the update puts a new record at this index and does not
    // alter the old one.
    auto clip = editor->arrayVideoURLs[0];
    ASSERT_NE(clip, old);
    EXPECT_EQ(clip->mainURL, a) << "the source stays";
    EXPECT_EQ(clip->originalURL, cropped);
    EXPECT_EQ(clip->speed, 2);
    EXPECT_TRUE(clip->isCut);
    EXPECT_EQ(clip->videoCenter, (foundation::Point{40, 50}));
    EXPECT_EQ(clip->videoStartTime, old->videoStartTime);
    // isCut means the range from 0.5 to 1.5 s is left out, so 2.0 - 1.0 = 1 s of the file remains,
    // and at speed 2 it lasts 0.5 s.
    EXPECT_NEAR(clip->videoLength, 0.5, 1e-6) << "the kept second played at double speed";
    EXPECT_EQ(clip->zoomLevel, 1);
    EXPECT_EQ(clip->originalVideoSize, "{180, 180}");
    EXPECT_EQ(editor->currentPlayingIndex, 0u);
}

// A deleted clip takes the gap after it along, and the last clip, which has none after it, takes
// the gap before it. From {3, 7}, deleting clip 0 drops the 3, while deleting clip 1 or clip 2
// drops the 7. The number of transitions so stays one less than the number of clips.
TEST_F(VideoEditorScreenTest, DeletingKeepsOneTransitionPerGap) {
    struct Case {
        size_t deleted;
        std::vector<int64_t> before, after;
    };
    const Case cases[] = {{0, {3, 7}, {7}}, {2, {3, 7}, {3}}, {1, {3, 7}, {3}}};
    auto a = movie("a", 1.0), b = movie("b", 1.0), c = movie("c", 1.0);
    for (const auto& k : cases) {
        auto editor = open({a, b, c});
        ASSERT_TRUE(editor);
        editor->arrayVideoTransition = k.before;
        // This copies the list of pointers, so the later comparison checks that the very same
        // records remain, in the same order.
        auto kept = editor->arrayVideoURLs;
        editor->deleteVideo(k.deleted);
        EXPECT_EQ(editor->arrayVideoTransition, k.after) << "deleting " << k.deleted;
        kept.erase(kept.begin() + long(k.deleted));
        EXPECT_EQ(editor->arrayVideoURLs, kept);
        // Each case starts from a fresh editor, so the previous one leaves the stack first.
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
    // Down to one clip, delete does nothing and its button is off.
    auto editor = open({a, b});
    editor->deleteVideo(0);
    ASSERT_EQ(editor->arrayVideoURLs.size(), 1u);
    editor->deleteVideo(0);
    EXPECT_EQ(editor->arrayVideoURLs.size(), 1u);
    EXPECT_TRUE(editor->arrayVideoTransition.empty());
    // The clip options have to be on screen before the button can be looked up by its title.
    editor->showManageVideoOption();
    driver_->advance(1);
    auto button = driver_->findByTitle("Delete");
    ASSERT_TRUE(button);
    EXPECT_FALSE(std::static_pointer_cast<ui::Button>(button)->isEnabled());
}

TEST_F(VideoEditorScreenTest, ReorderMovesClipsOnlyOntoClips) {
    auto a = movie("a", 1.0), b = movie("b", 1.0), c = movie("c", 1.0);
    auto editor = open({a, b, c});
    ASSERT_TRUE(editor);
    // Two different values make it visible if a move were to carry a transition along with its
    // clip.
    editor->arrayVideoTransition = {4, 9};
    auto& list = *editor->collectionVwManageVideo;
    auto clips = editor->arrayVideoURLs;
    // Proposals onto a transition or onto "Add Clip" stay at the source.
    EXPECT_EQ(editor->targetIndexPathForMove(list, {0, 0}, {0, 3}).item, 0);
    EXPECT_EQ(editor->targetIndexPathForMove(list, {0, 0}, {0, 5}).item, 0);
    // List positions count the gaps too: clips sit at 0, 2 and 4, gaps at 1 and 3, and "Add Clip"
    // at 5. A clip's index is therefore half its item number.
    EXPECT_EQ(editor->targetIndexPathForMove(list, {0, 0}, {0, 4}).item, 4);
    EXPECT_FALSE(editor->canMoveItem(list, {0, 1}));
    EXPECT_FALSE(editor->canMoveItem(list, {0, 5}));
    EXPECT_TRUE(editor->canMoveItem(list, {0, 2}));
    // Item 0 to item 4 means clip 0 to clip 2. The clips between close up, giving the order 1, 2,
    // 0.
    editor->moveItem(list, {0, 0}, {0, 4});
    EXPECT_EQ(editor->arrayVideoURLs, (std::vector{clips[1], clips[2], clips[0]}));
    // Transitions belong to the positions between clips and not to the clips, so reordering leaves
    // them as they were.
    EXPECT_EQ(editor->arrayVideoTransition, (std::vector<int64_t>{4, 9}));
    for (const auto& clip : editor->arrayVideoURLs) {
        EXPECT_EQ(clip->zoomLevel, 1);
        EXPECT_TRUE(clip->transform.isIdentity());
    }
}

// Pictures asked for while the clips stood in another order never reach
// the strip. The strip reuses its cells, the last one given back the first
// one taken again, so after the move the cell that asked for the red clip's
// picture shows a second of the green clip, whose file is gone (no newer
// picture covers the older one).
TEST_F(VideoEditorScreenTest, TheSeekStripDropsPicturesOfAnEarlierClipOrder) {
    using graphics::Color;
    // Each movie is filled with a single colour, so one pixel of a strip picture is enough to tell
    // which clip it came from.
    auto red = movie("red", 1.0, 160, 90, {Color::rgba(1, 0, 0)});
    auto blue = movie("blue", 1.0, 160, 90, {Color::rgba(0, 0, 1)});
    auto green = movie("green", 1.0, 160, 90, {Color::rgba(0, 1, 0)});
    auto editor = open({red, blue, green});
    ASSERT_TRUE(editor);
    waitForPlayer(*editor);
    auto& strip = *editor->collectionVwSeekBar;
    // The strip asks again for its pictures, and before they come the red
    // clip moves to the middle.
    strip.reloadData();
    strip.layoutIfNeeded();
    // The file has to be gone before the move makes the strip ask again. Otherwise a fresh green
    // picture could cover a stale red one and the test would pass for the wrong reason.
    fs::remove(green);
    // The order goes from red, blue, green to blue, red, green. Green keeps section 2, which is
    // the section looked at below.
    editor->moveClip(0, 1);
    strip.layoutIfNeeded();
    // Pictures are made in the background and shown once the clock moves on, so the test waits and
    // then advances. The second round covers work that the first delivery may have started.
    foundation::waitForBackgroundIdle();
    driver_->advance(1);
    foundation::waitForBackgroundIdle();
    driver_->advance(1);
    auto cell = strip.cellForItem({2, 0});
    ASSERT_TRUE(cell) << "the green clip's second shows";
    size_t pictures = 0;
    for (const auto& view : cell->contentView()->subviews()) {
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(view);
        if (!picture) continue;
        ++pictures;
        if (auto image = picture->image()) {
            auto seen = image->colorAt(image->pixelWidth() / 2, image->pixelHeight() / 2);
            // Loose limits instead of an exact colour, since encoding a movie shifts its values a
            // little. A cell without a picture is accepted too: it shows nothing stale.
            EXPECT_FALSE(seen.r > 0.7 && seen.g < 0.3 && seen.b < 0.3) << "the green clip's second shows the red clip";
        }
    }
    // Without this count the loop would pass even if the cell held no image view at all.
    EXPECT_EQ(pictures, 1u);
}

TEST_F(VideoEditorScreenTest, ALongPressMovesAClipAndTheLastClipCannotBeDeleted) {
    auto a = movie("a", 1.0), b = movie("b", 1.5);
    auto editor = open({a, b});
    ASSERT_TRUE(editor);
    auto clipA = editor->arrayVideoURLs[0], clipB = editor->arrayVideoURLs[1];
    driver_->tap(editor->collectionVwSeekBar);  // the strip opens the clip list
    driver_->advance(1);
    ASSERT_TRUE(editor->isPanelShown(editor->viewManageVideo));
    auto& list = *editor->collectionVwManageVideo;
    auto* window = driver_->window().get();
    // Layout gives frames in the list's own coordinates while touches are sent in the window's, so
    // the item's middle is converted.
    auto centre = [&](int item) {
        auto attributes = list.layoutAttributesForItem({0, item});
        EXPECT_TRUE(attributes);
        auto frame = attributes ? attributes->frame : foundation::Rect{};
        return list.convertPointTo({frame.midX(), frame.midY()}, window);
    };
    // Hold clip A, drag it onto clip B's place, let go.
    auto from = centre(0), to = centre(2);
    auto touch = driver_->touchDown(from);
    // The finger rests long enough for the press to count as a long one. Moving at once would not
    // pick the clip up.
    driver_->advance(0.8);
    // Ten small moves over 0.3 s imitate a real drag and end 20 points past the middle of clip B.
    for (int step = 1; step <= 10; ++step) {
        driver_->touchMove(touch, {from.x + (to.x + 20 - from.x) * step / 10, from.y});
        driver_->advance(0.03);
    }
    driver_->touchUp(touch);
    driver_->advance(1);
    ASSERT_EQ(editor->arrayVideoURLs, (std::vector{clipB, clipA}));
    EXPECT_EQ(editor->arrayVideoTransition.size(), 1u);
    // Delete A: B is left alone, its delete button off, and it plays.
    editor->deleteVideo(1);
    driver_->advance(1);
    ASSERT_EQ(editor->arrayVideoURLs, (std::vector{clipB}));
    editor->selectManageItem(0);
    driver_->advance(1);
    auto button = driver_->findByTitle("Delete");
    ASSERT_TRUE(button);
    EXPECT_FALSE(std::static_pointer_cast<ui::Button>(button)->isEnabled());
    // Tapping the disabled button goes through the touch path, where the earlier delete test
    // called the method directly. Neither way may remove the last clip.
    driver_->tap(button);
    driver_->advance(1);
    EXPECT_EQ(editor->arrayVideoURLs.size(), 1u);
    waitForPlayer(*editor);
    EXPECT_EQ(editor->videoPlayer->currentItem()->asset()->path(), b.string());
}

TEST_F(VideoEditorScreenTest, ThePreviewPlaysClipAfterClipThenRestsOnTheFirst) {
    auto a = movie("a", 1.0), b = movie("b", 1.0);
    auto editor = open({a, b});
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->videoPlayer);
    EXPECT_EQ(editor->currentPlayingIndex, 0u);
    EXPECT_TRUE(editor->videoPlayerLayer && editor->videoPlayerLayer->superview() == editor->viewMain.get());
    // The movie loads in the background, which the virtual clock does not drive, so the test waits
    // for the player before it starts the playback it measures.
    waitForPlayer(*editor);
    editor->playVideoClick();
    driver_->advance(0.5);
    double early = editor->collectionVwSeekBar->contentOffset().x;
    // The strip is 50 points wide for a second of playback, so half a second is about 25 points.
    // The limit of 10 leaves room for a late start.
    EXPECT_GT(early, 10.0) << "the strip follows playback";
    driver_->advance(1.0);
    // Now 1.5 s have passed, beyond the 1 s of the first clip, and the player has to be ready with
    // the second one before its rate is read.
    waitForPlayer(*editor);
    driver_->advance(0.2);
    EXPECT_EQ(editor->currentPlayingIndex, 1u) << "the second clip follows the first";
    EXPECT_NE(editor->videoPlayer->rate(), 0);
    // 50 points is the width of the whole first clip, so a larger offset means the strip has gone
    // on into the second section.
    EXPECT_GT(editor->collectionVwSeekBar->contentOffset().x, 50.0);
    // This is longer than what is left of the second clip, so playback has reached the end of the
    // project and gone back to the start, paused.
    driver_->advance(1.5);
    EXPECT_EQ(editor->currentPlayingIndex, 0u);
    EXPECT_EQ(editor->videoPlayer->rate(), 0);
    EXPECT_EQ(editor->lblCurrentTime->text(), "00:00.0");
}

TEST_F(VideoEditorScreenTest, TheCanvasFollowsTheRatioAndRefitsClips) {
    auto a = movie("a", 1.0, 320, 180);
    auto editor = open({a}, 3);  // "Story"
    ASSERT_TRUE(editor);
    auto canvas = editor->viewMain->bounds().size;
    // 720 / 1280 = 0.5625, the same shape as the size handed to the share screen.
    EXPECT_NEAR(canvas.width / canvas.height, 0.5625, 0.01);
    EXPECT_EQ(editor->handedOverResolution(), (foundation::Size{720, 1280}));
    // The rotation gives the clip a transform that differs from the identity, so the reset after
    // the ratio change can be seen.
    editor->rotateVideo();
    EXPECT_FALSE(editor->arrayVideoURLs[0]->transform.isIdentity());
    editor->selectRatio(4);  // 16:9
    driver_->advance(1);
    EXPECT_EQ(editor->handedOverResolution(), (foundation::Size{1280, 720}));
    EXPECT_TRUE(editor->arrayVideoURLs[0]->transform.isIdentity()) << "a ratio change re-fits every clip";
    // A 320 x 180 clip has the shape of the 16:9 canvas, so once fitted it fills the full width.
    EXPECT_NEAR(editor->arrayVideoURLs[0]->rectVideo.width(), editor->viewMain->bounds().width(), 0.5);
    // The chosen row is also stored in the user defaults, not only in the editor.
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("LayoutVideo"), 4);
}

TEST_F(VideoEditorScreenTest, SaveHandsTheShareScreenCopiesOfEverything) {
    auto a = movie("a", 1.0), b = movie("b", 1.0);
    auto editor = open({a, b}, 3);
    ASSERT_TRUE(editor);
    editor->saveClick();
    driver_->advance(1);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->finalVideoResoultion, (foundation::Size{720, 1280}));
    EXPECT_EQ(share->videoDisplaySize, editor->viewMain->bounds().size);
    ASSERT_EQ(share->arrayVideoURLs.size(), 2u);
    // The share screen's list holds a more general type, so the cast also proves that full clip
    // records were handed over.
    auto handed = std::dynamic_pointer_cast<VideoObject>(share->arrayVideoURLs[0]);
    ASSERT_TRUE(handed);
    EXPECT_NE(handed, editor->arrayVideoURLs[0]) << "a copy, not the editor's record";
    // Changing the handed record and finding the editor's speed still at 1 shows that the two
    // share no state. A pointer comparison alone would not show that.
    handed->speed = 3;
    EXPECT_EQ(editor->arrayVideoURLs[0]->speed, 1);
    EXPECT_EQ(share->arrayVideoTransitions, (std::vector<int>{1}));
    EXPECT_NEAR(share->transitionDuration, 0.2, 1e-9);
    EXPECT_TRUE(share->videoThumbImage);
    EXPECT_FALSE(share->audioURL);
    // No blur is expressed as not-a-number. Such a value is unequal even to itself, so it has to
    // be tested with isnan and not compared.
    EXPECT_TRUE(std::isnan(share->backgroundBlurRadius));
}

TEST_F(VideoEditorScreenTest, TheDraftIsWrittenOnceAndReopensAsSaved) {
    auto a = movie("a", 1.0), b = movie("b", 2.0);
    auto editor = open({a, b}, 3);
    ASSERT_TRUE(editor);
    editor->arrayVideoTransition = {7};
    // The second clip cut: it plays its file's 2 s but the half second
    // from 0.5 s.
    auto& cut = *editor->arrayVideoURLs[1];
    cut.isCut = true;
    cut.videoStartTime = media::Time::makeWithSeconds(0.5, 600);
    cut.videoEndTime = media::Time::makeWithSeconds(1.0, 600);
    // Goes through the back prompt as a user would, so both the sheet and the writing of the draft
    // are exercised.
    editor->backClick();
    driver_->advance(1);
    tapSheetButton("Save Project");
    EXPECT_EQ(nav_->topViewController(), root_) << "saving leaves to the root";
    auto drafts = DraftArchive::loadDrafts();
    ASSERT_TRUE(drafts);
    ASSERT_EQ(drafts->size(), 1u);
    auto saved = drafts->front();
    EXPECT_EQ(saved->draftType, Draft::kTypeVideo);
    ASSERT_TRUE(saved->draftVideo);
    EXPECT_EQ(saved->draftVideo->arrayVideos.size(), 2u);
    EXPECT_EQ(saved->draftVideo->arrayTransitions, (std::vector<int64_t>{7}));
    ASSERT_TRUE(saved->draftVideo->dictRatio);
    EXPECT_EQ(saved->draftVideo->dictRatio->at("name"), "Story");

    // The empty file list and row 0 have no effect next to a draft. The ratio row 3 checked below
    // can only have come from the saved project.
    auto reopened = open({}, 0, saved);
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->arrayVideoURLs.size(), 2u);
    EXPECT_EQ(reopened->arrayVideoURLs[1]->originalURL, b);
    // The cut clip's strip knows its file's length again (1.5 s: two cells).
    const auto& again = *reopened->arrayVideoURLs[1];
    // A cut clip's end time is the end of the removed part, here 1.0 s, and says nothing about the
    // file. The length must be known again separately: 2.0 - 0.5 = 1.5 s is what the strip has to
    // show.
    EXPECT_NEAR(VideoClipTiming::fileDuration(again), 2.0, 0.05);
    EXPECT_EQ(VideoClipTiming::cellCount(again, VideoClipTiming::fileDuration(again)), 2u);
    EXPECT_EQ(reopened->selectedRatio, 3u);
    EXPECT_EQ(reopened->arrayVideoTransition, (std::vector<int64_t>{7}));
    // The reopened project is saved a second time. It must still be known as the same draft, or
    // the archive would hold two.
    reopened->backClick();
    driver_->advance(1);
    tapSheetButton("Save Project");
    drafts = DraftArchive::loadDrafts();
    ASSERT_TRUE(drafts);
    EXPECT_EQ(drafts->size(), 1u) << "a second save replaces its draft";
}

TEST_F(VideoEditorScreenTest, AFailedDraftWriteSaysSoAndStays) {
    auto a = movie("a", 1.0);
    auto editor = open({a});
    ASSERT_TRUE(editor);
    {
        // Writing to the defaults fails for as long as this object lives. The braces end that
        // before the second attempt, which has to succeed.
        testsupport::BlockedDefaults blocked;
        EXPECT_FALSE(editor->saveCurrentState());
    }
    EXPECT_EQ(ui::Toast::text(), VideoEditorViewController::kSaveFailedText);
    EXPECT_EQ(nav_->topViewController(), editor) << "the editor stays open";
    EXPECT_TRUE(editor->saveCurrentState());
    auto drafts = DraftArchive::loadDrafts();
    ASSERT_TRUE(drafts);
    // Exactly one draft: the failed attempt left nothing behind and the later one was stored.
    EXPECT_EQ(drafts->size(), 1u);
}

TEST_F(VideoEditorScreenTest, AClipDraggedNearTheMiddleSnapsOntoIt) {
    auto a = movie("a", 1.0);
    auto editor = open({a}, 1);  // square
    ASSERT_TRUE(editor);
    auto clip = editor->arrayVideoURLs[0];
    auto* window = driver_->window().get();
    auto middle = editor->viewMain->convertPointTo({editor->viewMain->bounds().midX(), editor->viewMain->bounds().midY()},
                                                   window);
    // Off the middle by 30 points, then back to within 0.4 of it.
    driver_->drag(middle, {middle.x + 30, middle.y + 30}, 0.3, 6);
    driver_->advance(0.5);
    EXPECT_NEAR(clip->videoCenter.x, editor->viewMain->bounds().midX() + 30, 1);
    driver_->drag({middle.x + 30, middle.y + 30}, {middle.x + 0.4, middle.y - 0.3}, 0.3, 6);
    driver_->advance(0.5);
    // Exact equality is the point here. Without snapping the centre would rest about 0.4 points
    // right of the middle and 0.3 above it.
    EXPECT_DOUBLE_EQ(clip->videoCenter.x, editor->viewMain->bounds().midX());
    EXPECT_DOUBLE_EQ(clip->videoCenter.y, editor->viewMain->bounds().midY());
    EXPECT_TRUE(editor->viewAlignHorizontal->isHidden()) << "the guides go once the finger lifts";
    // A pinch never grows the clip past its fitted size.
    double fitted = clip->videoBounds.width();
    // Spreading the fingers to twice their distance would double the clip, but zoom is capped at
    // 1, its fitted size.
    driver_->pinch(middle, 2.0);
    driver_->advance(0.5);
    EXPECT_LE(clip->videoBounds.width(), fitted + 1e-6);
    EXPECT_DOUBLE_EQ(clip->zoomLevel, 1);
    driver_->pinch(middle, 0.5);
    driver_->advance(0.5);
    // The limit is well above 0.5, so the test does not depend on how much of the pinch is used up
    // before it is recognised.
    EXPECT_LT(clip->zoomLevel, 0.8);
}

TEST_F(VideoEditorScreenTest, ADraftsTransitionsAreMadeOnePerGap) {
    auto a = movie("a", 1.0), b = movie("b", 1.0), c = movie("c", 1.0);
    auto draft = std::make_shared<Draft>();
    draft->draftType = Draft::kTypeVideo;
    draft->draftName = "old";
    draft->draftVideo = std::make_shared<VideoEditor>();
    for (const auto& file : {a, b, c}) {
        auto clip = VideoObject::videoWithURL(file);
        // Prepares a record with an unusable speed, since a draft's values come from storage and
        // are not taken as they are.
        clip->speed = std::nan("");
        draft->draftVideo->arrayVideos.push_back(clip);
    }
    draft->draftVideo->arrayTransitions = {42};
    auto editor = open({}, 0, draft);
    ASSERT_TRUE(editor);
    // Three clips need two transitions and the draft has one. The 42 lies past the known types and
    // becomes 11, and the missing second one is filled with 1.
    EXPECT_EQ(editor->arrayVideoTransition, (std::vector<int64_t>{11, 1}));
    EXPECT_EQ(editor->arrayVideoURLs[0]->speed, 1) << "a speed that is not a number plays as 1";
}

// ---- The per-clip trimming screen

class TrimmingScreenTest : public VideoEditorScreenTest {
protected:
    // Speed and trim open the same controller from different entry points. The cast fails if
    // another screen is on top, and the caller then gets null. On success it waits for the
    // trimming screen's own player, not the editor's.
    std::shared_ptr<TrimmingViewController> openTrimming(VideoEditorViewController& editor, size_t clip, bool speed) {
        if (speed)
            editor.speedVideo(clip);
        else
            editor.trimVideo(clip);
        driver_->advance(1);
        auto screen = std::dynamic_pointer_cast<TrimmingViewController>(nav_->topViewController());
        EXPECT_TRUE(screen);
        if (screen) VideoScreenTest::waitForPlayer(screen->preview->videoPlayer);
        return screen;
    }
    // At 600 units a second the tenths and halves used here are whole numbers, for instance 0.4 s
    // is 240 units, so the markers carry no rounding.
    static media::Time at(double seconds) { return media::Time::makeWithSeconds(seconds, 600); }
};

TEST_F(TrimmingScreenTest, MarkersSetAtThePlayheadTrimTheClipInPlace) {
    auto a = movie("a", 10.0), b = movie("b", 1.0);
    auto editor = open({a, b});
    ASSERT_TRUE(editor);
    auto clip = editor->arrayVideoURLs[0];
    // The clip is already trimmed to 3 to 8 s of its 10 s file, so the test can tell markers that
    // start at the clip's range from markers that start at the file's ends.
    clip->videoStartTime = at(3);
    clip->videoEndTime = at(8);
    auto screen = openTrimming(*editor, 0, false);
    ASSERT_TRUE(screen);
    auto& preview = *screen->preview;
    EXPECT_NEAR(preview.cmTimeStart.seconds(), 3, 1e-6) << "the markers start at the clip's range";
    EXPECT_NEAR(preview.cmTimeEnd.seconds(), 8, 1e-6);
    EXPECT_EQ(screen->lblTitle->text(), "Trim Video");
    EXPECT_EQ(preview.collectionVwSeekBar->numberOfItems(0), 10) << "the strip covers the whole file";
    // START HERE at 2 s, END HERE at 6 s (an END before the start is refused).
    for (auto [seconds, button] : {std::pair{2.0, preview.startBtn}, std::pair{1.0, preview.endBtn},
                                   std::pair{6.0, preview.endBtn}}) {
        // The markers take the player's current position, so the seek must have settled before the
        // button's action is called.
        preview.videoPlayer->seekToTime(at(seconds));
        driver_->advance(0.3);
        preview.endBtn->setEnabled(true);  // the strip's scroll sets these; the press itself decides
        button == preview.startBtn ? preview.StartVideoHere() : preview.EndVideoHere();
    }
    EXPECT_NEAR(preview.cmTimeStart.seconds(), 2, 0.05);
    EXPECT_NEAR(preview.cmTimeEnd.seconds(), 6, 0.05);
    // In the loop above, the press at 6 s would hide a wrongly accepted press at 1 s. Here 6 s
    // already stands, so a change would show.
    preview.videoPlayer->seekToTime(at(1));
    driver_->advance(0.3);
    preview.EndVideoHere();
    EXPECT_NEAR(preview.cmTimeEnd.seconds(), 6, 0.05) << "an end before the start is refused";
    screen->sliderSpeed->setValue(2.0);
    // The handler is called by hand after the value is set from code, so the screen takes over the
    // new speed before saving.
    screen->sliderSpeedValueChange();
    ASSERT_TRUE(screen->saveClicked());
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), editor);
    EXPECT_NEAR(clip->videoStartTime.seconds(), 2, 0.05);
    EXPECT_NEAR(clip->videoEndTime.seconds(), 6, 0.05);
    // (6 - 2) / 2 = 2 s. The values are read from the record fetched before the screen opened,
    // which shows that the trim edits the clip in place.
    EXPECT_NEAR(clip->videoLength, 2, 0.05) << "4 s kept at double speed";
    EXPECT_EQ(clip->speed, 2);
    EXPECT_EQ(editor->arrayVideoURLs.size(), 2u);
}

TEST_F(TrimmingScreenTest, ACutSplitsTheClipAndDropsEmptyPieces) {
    auto a = movie("a", 4.0), b = movie("b", 1.0);
    auto editor = open({a, b});
    ASSERT_TRUE(editor);
    editor->arrayVideoTransition = {6};
    // The stored type differs from the 6 in the existing gap, so the new gap and the old one can
    // be told apart after the split.
    foundation::UserDefaults::standard().setInteger("VideoTransitionType", 9);
    auto first = editor->arrayVideoURLs[0];
    auto screen = openTrimming(*editor, 0, false);
    ASSERT_TRUE(screen);
    // Switches from keeping the marked range to removing it.
    screen->TrimClicked(true);
    EXPECT_EQ(screen->lblTitle->text(), "Cut Video");
    // The clip ran from 0 to 4 s. Removing all of it would leave nothing, so the markers move in
    // to 0.5 and 3.5 s.
    EXPECT_NEAR(screen->preview->cmTimeStart.seconds(), 0.5, 1e-6) << "untouched markers get 0.5 s margins";
    EXPECT_NEAR(screen->preview->cmTimeEnd.seconds(), 3.5, 1e-3);
    ASSERT_TRUE(screen->saveClicked());
    driver_->advance(1);
    // The project now has the piece from 0 to 0.5 s, the piece from 3.5 to 4 s and the untouched
    // second movie.
    ASSERT_EQ(editor->arrayVideoURLs.size(), 3u);
    EXPECT_EQ(editor->arrayVideoURLs[0], first);
    EXPECT_NEAR(first->videoEndTime.seconds(), 0.5, 1e-6);
    auto second = editor->arrayVideoURLs[1];
    EXPECT_NEAR(second->videoStartTime.seconds(), 3.5, 1e-3);
    EXPECT_NEAR(second->videoEndTime.seconds(), 4.0, 1e-3);
    // The gap between the two pieces gets the stored type 9 and goes in front. The 6 still leads
    // into the second movie.
    EXPECT_EQ(editor->arrayVideoTransition, (std::vector<int64_t>{9, 6}));

    // A cut from the very start leaves only what follows it, in the clip.
    auto again = openTrimming(*editor, 2, false);
    ASSERT_TRUE(again);
    again->TrimClicked(true);
    // Clip 2 is the 1 s movie. Removing 0 to 0.4 s leaves no piece in front, so the clip just
    // starts at 0.4 s and the count stays at 3.
    again->preview->cmTimeStart = media::Time::zero();
    again->preview->cmTimeEnd = at(0.4);
    ASSERT_TRUE(again->saveClicked());
    driver_->advance(1);
    EXPECT_EQ(editor->arrayVideoURLs.size(), 3u) << "no empty piece was added";
    EXPECT_NEAR(editor->arrayVideoURLs[2]->videoStartTime.seconds(), 0.4, 1e-6);
}

TEST_F(TrimmingScreenTest, EmptyRangesAndSlowSpeedsAreRefused) {
    auto a = movie("a", 2.0);
    auto editor = open({a});
    ASSERT_TRUE(editor);
    auto clip = editor->arrayVideoURLs[0];
    auto screen = openTrimming(*editor, 0, true);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lblTitle->text(), "Adjust Speed");
    EXPECT_TRUE(screen->viewTrim->isHidden());
    screen->sliderSpeed->setValue(1.26);
    screen->sliderSpeedValueChange();
    // The speed is rounded to one decimal, so the slider, the label and the value in use agree:
    // 1.26 becomes 1.3.
    EXPECT_DOUBLE_EQ(screen->sliderSpeed->value(), 1.3);
    EXPECT_EQ(screen->lblSpeedValue->text(), "1.3x");
    screen->sliderSpeed->setValue(0);
    screen->sliderSpeedValueChange();
    // A clip's length is its kept time divided by its speed, so zero would give no finite length.
    // The slider is held at 0.1 or more.
    EXPECT_GE(screen->sliderSpeed->value(), 0.1);
    // Start and end coincide, so the range holds no time at all and saving must be refused.
    screen->preview->cmTimeStart = at(1.5);
    screen->preview->cmTimeEnd = at(1.5);
    EXPECT_FALSE(screen->saveClicked());
    EXPECT_EQ(ui::Toast::text(), TrimmingViewController::kEmptyRangeText);
    EXPECT_EQ(nav_->topViewController(), screen) << "nothing was written and the screen stays";
    EXPECT_NEAR(clip->videoEndTime.seconds(), 2, 1e-3);
}

TEST(VideoTrimPreviewTest, OneHundredPointsASecond) {
    EXPECT_EQ(VideoTrimPreview::cellCount(3.4), 4u);
    // 3.4 s needs four cells: three full ones of 100 points and a last one for 0.4 s, 40 points
    // wide. A whole number of seconds gets no extra empty cell.
    EXPECT_NEAR(VideoTrimPreview::cellWidth(3.4, 3), 40, 1e-6);
    EXPECT_EQ(VideoTrimPreview::cellWidth(3.4, 0), 100);
    EXPECT_EQ(VideoTrimPreview::cellCount(3.0), 3u);
    EXPECT_EQ(VideoTrimPreview::cellWidth(3.0, 2), 100);
    // Tenths are cut off, not rounded: 0.95 s shows as .9 and 1.96 s stays below two seconds.
    EXPECT_EQ(VideoTrimPreview::getFormatedTimeFromSecond(0.95), "00:00.9");
    EXPECT_EQ(VideoTrimPreview::getFormatedTimeFromSecond(1.96), "00:01.9");
}

// ---- The timing of a clip on the seek strip

TEST(VideoClipTimingTest, CellsAndPositions) {
    // The first five fields describe a clip and its file. The last two are the expected number of
    // strip cells and the width of the final one.
    struct Case {
        double start, end, fileSeconds, speed;
        bool cut;
        size_t cells;
        double lastWidth;
    };
    // A cell stands for one second of playback and is 50 points wide. 10.4 s gives 11 cells with
    // 0.4 x 50 = 20 points at the end; at speed 2 it is 5.2 s, so 6 cells and 10 points. Cutting 5
    // to 8 s out of 20 leaves 17 s, trimming to 2 to 6 s keeps 4 s, and a speed that is not a
    // number counts as 1.
    const Case cases[] = {
        {0, 10.4, 10.4, 1, false, 11, 20},  {0, 10.4, 10.4, 2, false, 6, 10},
        {5, 8, 20, 1, true, 17, 50},        {2, 6, 10, 1, false, 4, 50},
        {0, 3, 3, std::nan(""), false, 3, 50},
    };
    for (const auto& c : cases) {
        VideoObject clip;
        clip.videoStartTime = media::Time::makeWithSeconds(c.start, 600);
        clip.videoEndTime = media::Time::makeWithSeconds(c.end, 600);
        clip.speed = c.speed;
        clip.isCut = c.cut;
        EXPECT_EQ(VideoClipTiming::cellCount(clip, c.fileSeconds), c.cells) << c.end << " at " << c.speed;
        EXPECT_NEAR(VideoClipTiming::cellWidth(clip, c.fileSeconds, c.cells - 1), c.lastWidth, 1e-3);
        // A first cell is full width unless it is also the last one, in which case it has the last
        // one's width.
        EXPECT_EQ(VideoClipTiming::cellWidth(clip, c.fileSeconds, 0), c.cells > 1 ? 50 : c.lastWidth);
    }
    // A cut clip runs on across the jump: 4 s in, then 9 s of file time.
    VideoObject cut;
    cut.videoStartTime = media::Time::makeWithSeconds(5, 600);
    cut.videoEndTime = media::Time::makeWithSeconds(8, 600);
    cut.isCut = true;
    EXPECT_DOUBLE_EQ(VideoClipTiming::playedSeconds(cut, 4), 4);
    // The 3 s between 5 and 8 are skipped, so file time 9 is 9 - 3 = 6 s of playback. Times before
    // the jump, such as 4, are unchanged.
    EXPECT_DOUBLE_EQ(VideoClipTiming::playedSeconds(cut, 9), 6);
    // The way back adds the gap again once playback has reached 5 s: 6 + 3 = 9. Before that,
    // played time and file time are the same.
    EXPECT_NEAR(VideoClipTiming::fileTimeForPlayed(cut, 6).seconds(), 9, 1e-9);
    EXPECT_NEAR(VideoClipTiming::fileTimeForPlayed(cut, 3).seconds(), 3, 1e-9);
}

TEST(VideoEditorRulesTest, RotationSnapsNearQuarterTurns) {
    const double d = M_PI / 180;
    // Angles in degrees, with the expected result beside each. Being 1.5 off a quarter turn still
    // snaps while 2.1 off, as at 87.9, does not. Negative angles snap the same way and 45 stays
    // free.
    const std::pair<double, double> cases[] = {{89.5, 90}, {87.9, 87.9}, {1.5, 0}, {-91, -90}, {179, 180}, {45, 45}};
    for (const auto& [in, out] : cases)
        EXPECT_NEAR(VideoEditorViewController::manageRotationAngle(in * d) / d, out, 1e-9) << in;
    // 65.37 s is one minute and 5.37 s, and the last digit is cut off, not rounded.
    EXPECT_EQ(VideoEditorViewController::getFormatedTimeFromSecond(65.37), "01:05.3");
    EXPECT_EQ(VideoEditorViewController::getFormatedTimeFromSecond(600), "10:00.0");
}

}  // namespace
}  // namespace velta
