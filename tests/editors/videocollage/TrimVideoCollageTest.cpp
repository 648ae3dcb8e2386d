// The video collage's cell trim screen on a real H.264 clip: its marks come
// from the cell's record, the strip seeks the clip, Save writes the range
// into the record with its length and tells the collage once, Back and
// ranges that keep nothing write nothing, playback keeps inside the marks,
// and the strip's thumbnails land in their own cells.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/videocollage/TrimVideoCollageViewController.h"
#include "model/CollageObject.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "tests/editors/video/VideoScreenFixture.h"

namespace velta {
namespace {

using graphics::Color;

// The collage as the trim screen sees it: counts its answers.
struct CollageReceiver : TrimVidoeCollageDelegate {
    void trimCompletedForCollageobject(const std::shared_ptr<CollageObject>& cell) override {
        ++calls;
        last = cell;
    }
    int calls = 0;
    std::shared_ptr<CollageObject> last;
};

media::Time at(double seconds) { return media::Time::makeWithSeconds(seconds, 600); }

// One plain colour a second, none repeated, so a thumbnail tells its second.
const std::vector<Color> kSecondColors = {
    Color::rgba(1, 0, 0), Color::rgba(0, 1, 0), Color::rgba(0, 0, 1), Color::rgba(1, 1, 0),
    Color::rgba(1, 0, 1), Color::rgba(0, 1, 1), Color::rgba(1, 1, 1), Color::rgba(0.5, 0.25, 0)};

class TrimVideoCollageTest : public videotest::VideoScreenTest {
protected:
    void SetUp() override {
        VideoScreenTest::SetUp();
        receiver_ = std::make_shared<CollageReceiver>();
    }

    // A clip cell of `seconds` (one colour a second) with the range given.
    std::shared_ptr<CollageObject> cell(double seconds, double start, double end) {
        auto clip = CollageObject::videoWithURL(
            movie("clip" + std::to_string(++clips_), seconds, 160, 90, kSecondColors, 1.0));
        clip->setRange(at(start), at(end));
        return clip;
    }

    std::shared_ptr<TrimVideoCollageViewController> open(const std::shared_ptr<CollageObject>& clip) {
        auto screen = std::dynamic_pointer_cast<TrimVideoCollageViewController>(
            ui::ScreenFactory::instantiate("FreeCollage", "TrimVideoCollageViewController"));
        EXPECT_TRUE(screen) << "registered with the screen factory";
        if (!screen) return nullptr;
        screen->setCollageObject(clip);
        screen->setDelegate(receiver_);
        nav_->pushViewController(screen, false);
        driver_->advance(0.5);
        if (clip && clip->isVideo()) waitForPlayer(screen->preview->videoPlayer);
        driver_->advance(0.1);
        return screen;
    }

    // A finger drag of the strip to `offset`, held until the seek lands.
    void scrollTo(VideoTrimPreview& preview, double offset) {
        auto& strip = *preview.collectionVwSeekBar;
        preview.scrollViewWillBeginDragging(strip);
        strip.setContentOffset({offset, 0});
        EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return !preview.isSeekInProgress; }));
        preview.scrollViewDidEndDragging(strip, false);
        driver_->advance(0.1);
    }

    std::shared_ptr<CollageReceiver> receiver_;
    int clips_ = 0;
};

TEST_F(TrimVideoCollageTest, MarksComeFromTheRecordOverAStripOfOneCellASecond) {
    auto clip = cell(7.4, 1, 5);
    auto screen = open(clip);
    ASSERT_TRUE(screen);
    auto& preview = *screen->preview;
    EXPECT_EQ(preview.source(), *clip->mainURL);
    EXPECT_NEAR(preview.cmTimeStart.seconds(), 1, 1e-6);
    EXPECT_NEAR(preview.cmTimeEnd.seconds(), 5, 1e-6);
    EXPECT_EQ(preview.lblStartTime->text(), "00:01.0");
    EXPECT_EQ(preview.lblEndTime->text(), "00:05.0");
    EXPECT_EQ(preview.lblVideoDuration->text(), "TOTAL : 00:04.0");
    EXPECT_NEAR(preview.videoPlayer->currentTime().seconds(), 1, 0.02) << "the player waits at the start mark";

    // 7.4 s: eight cells, the last 40 points wide, between half-window insets.
    auto& strip = *preview.collectionVwSeekBar;
    ASSERT_EQ(strip.numberOfItems(0), 8);
    auto& layout = *strip.collectionViewLayout();
    EXPECT_NEAR(preview.sizeForItem(strip, layout, ui::IndexPath::forItem(7, 0))->width, 40, 1e-3);
    EXPECT_EQ(preview.sizeForItem(strip, layout, ui::IndexPath::forItem(0, 0))->width, 100);
    const double half = ui::Window::defaultScreenSize().width / 2;
    EXPECT_EQ(preview.insetForSection(strip, layout, 0)->left, half);
    EXPECT_EQ(preview.startView->frame(), (foundation::Rect{half, 0, 101, 100})) << "the shade before the start";
    EXPECT_NEAR(preview.endView->frame().minX(), half + 500, 1e-6);
    EXPECT_NEAR(preview.endView->frame().width(), 740 + 1 - 500, 1e-6) << "the shade after the end";

    // The playhead travels the whole clip.
    EXPECT_NEAR(strip.contentSize().width, 2 * half + 740, 1e-3);
    scrollTo(preview, 740);
    EXPECT_EQ(preview.lblCurrentTime->text(), "00:07.4");
}

TEST_F(TrimVideoCollageTest, MarksSetOnTheStripAreSavedWithTheirLengthAndTheCollageToldOnce) {
    auto clip = cell(6, 0, 6);
    auto screen = open(clip);
    ASSERT_TRUE(screen);
    auto& preview = *screen->preview;
    scrollTo(preview, 150);
    EXPECT_NEAR(preview.videoPlayer->currentTime().seconds(), 1.5, 1e-3) << "offset 150 is 1.5 s";
    EXPECT_EQ(preview.lblCurrentTime->text(), "00:01.5");
    driver_->tap(preview.startBtn);
    scrollTo(preview, 426);
    driver_->tap(preview.endBtn);
    EXPECT_EQ(preview.lblStartTime->text(), "00:01.5");
    EXPECT_EQ(preview.lblEndTime->text(), "00:04.3") << "times read to the nearest tenth";
    EXPECT_EQ(preview.lblVideoDuration->text(), "TOTAL : 00:02.8");
    EXPECT_NEAR(clip->videoEndTime.seconds(), 6, 1e-6) << "marks stay on the screen until Save";

    driver_->tap(screen->btnSave);
    EXPECT_FALSE(screen->saveClicked()) << "a second Save while leaving does nothing";
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), root_);
    EXPECT_EQ(receiver_->calls, 1);
    EXPECT_EQ(receiver_->last, clip);
    EXPECT_NEAR(clip->videoStartTime.seconds(), 1.5, 1e-3);
    EXPECT_NEAR(clip->videoEndTime.seconds(), 4.26, 1e-3);
    EXPECT_NEAR(clip->videoTime.seconds(), 2.76, 1e-3);
    EXPECT_NEAR(clip->videoLength, 2.76, 1e-3);
}

TEST_F(TrimVideoCollageTest, SaveWithUnchangedMarksPutsTheLengthBackInStepWithTheRange) {
    // A cell the collage built keeps the whole file's length, which may run
    // past the picture's range.
    auto clip = cell(4, 0, 4);
    clip->videoLength = 4.5;
    auto screen = open(clip);
    ASSERT_TRUE(screen);
    driver_->tap(screen->btnSave);
    driver_->advance(1);
    EXPECT_EQ(receiver_->calls, 1);
    EXPECT_NEAR(clip->videoEndTime.seconds(), 4, 1e-6);
    EXPECT_NEAR(clip->videoTime.seconds(), 4, 1e-6);
    EXPECT_NEAR(clip->videoLength, 4, 1e-6);
}

TEST_F(TrimVideoCollageTest, MarkButtonsActOnlyOnTheirSideOfTheOtherMark) {
    auto clip = cell(6, 2, 4);
    auto screen = open(clip);
    ASSERT_TRUE(screen);
    auto& preview = *screen->preview;
    struct Case {
        double offset;
        bool startEnabled, endEnabled;
    };
    for (const Case c : {Case{100, true, false}, Case{500, false, true}, Case{300, true, true}}) {
        scrollTo(preview, c.offset);
        EXPECT_EQ(preview.startBtn->isEnabled(), c.startEnabled) << c.offset;
        EXPECT_EQ(preview.endBtn->isEnabled(), c.endEnabled) << c.offset;
    }
    // The handlers hold the rule themselves, whatever the buttons show.
    scrollTo(preview, 100);
    screen->EndVideoHere();
    scrollTo(preview, 500);
    screen->StartVideoHere();
    EXPECT_NEAR(preview.cmTimeStart.seconds(), 2, 1e-6);
    EXPECT_NEAR(preview.cmTimeEnd.seconds(), 4, 1e-6);
}

TEST_F(TrimVideoCollageTest, BackAndRangesThatKeepNothingWriteNothing) {
    struct Case {
        const char* name;
        double recordStart, recordEnd;
        double markAt;   // both marks set here; < 0: the record's marks stay
        bool back;       // Back rather than Save
    };
    const Case cases[] = {
        {"back after moving the marks", 0, 6, 2.5, true},
        {"marks that meet", 0, 6, 2.5, false},
        {"an end before the start from the record", 4, 2, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = cell(6, c.recordStart, c.recordEnd);
        const auto start = clip->videoStartTime, end = clip->videoEndTime, time = clip->videoTime;
        const double length = clip->videoLength;
        ui::Toast::dismiss();
        auto screen = open(clip);
        ASSERT_TRUE(screen);
        if (c.markAt >= 0) {
            scrollTo(*screen->preview, c.markAt * 100);
            driver_->tap(screen->preview->startBtn);
            driver_->tap(screen->preview->endBtn);
            EXPECT_NEAR(screen->preview->cmTimeEnd.seconds(), c.markAt, 1e-3);
        }
        driver_->tap(c.back ? screen->btnBack : screen->btnSave);
        driver_->advance(1);
        EXPECT_EQ(receiver_->calls, 0);
        EXPECT_EQ(clip->videoStartTime, start);
        EXPECT_EQ(clip->videoEndTime, end);
        EXPECT_EQ(clip->videoTime, time);
        EXPECT_EQ(clip->videoLength, length);
        if (c.back) {
            EXPECT_EQ(nav_->topViewController(), root_);
        } else {
            EXPECT_EQ(ui::Toast::text(), TrimVideoCollageViewController::kEmptyRangeText);
            EXPECT_EQ(nav_->topViewController(), screen) << "the screen stays for another try";
            nav_->popToRootViewController(false);
            driver_->advance(0.5);
        }
    }
}

// A finger on the strip before the clip has loaded (a slow machine): the
// mark goes where the strip points, and once the clip is ready the player
// goes there too while the strip stays where it was left.
TEST_F(TrimVideoCollageTest, AScrubBeforeTheClipHasLoadedMarksWhereTheStripPoints) {
    auto clip = cell(6, 0, 6);
    auto screen = open(clip);
    ASSERT_TRUE(screen);
    auto& preview = *screen->preview;
    auto& strip = *preview.collectionVwSeekBar;
    preview.setupVideoPlayer();  // a fresh player: nothing of it has loaded until the loop turns
    auto item = preview.videoPlayer->currentItem();
    ASSERT_EQ(item->status(), media::PlayerItemStatus::Unknown);
    preview.scrollViewWillBeginDragging(strip);
    strip.setContentOffset({250, 0});
    preview.scrollViewDidEndDragging(strip, false);
    screen->StartVideoHere();
    EXPECT_NEAR(preview.cmTimeStart.seconds(), 2.5, 1e-3) << "the start is where the strip points";
    EXPECT_EQ(preview.lblStartTime->text(), "00:02.5");
    // Further on, still loading: the end button offers itself and takes that time.
    preview.scrollViewWillBeginDragging(strip);
    strip.setContentOffset({350, 0});
    preview.scrollViewDidEndDragging(strip, false);
    ASSERT_EQ(item->status(), media::PlayerItemStatus::Unknown);
    EXPECT_TRUE(preview.endBtn->isEnabled());
    driver_->tap(preview.endBtn);
    EXPECT_NEAR(preview.cmTimeEnd.seconds(), 3.5, 1e-3);

    waitForPlayer(preview.videoPlayer);
    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] {
        return !preview.isSeekInProgress && std::abs(preview.videoPlayer->currentTime().seconds() - 3.5) < 1e-3;
    })) << "the player went to the strip's time: " << preview.videoPlayer->currentTime().seconds();
    driver_->advance(0.1);
    EXPECT_NEAR(strip.contentOffset().x, 350, 0.5) << "the strip stayed where it was left";
    EXPECT_EQ(preview.lblCurrentTime->text(), "00:03.5");
    scrollTo(preview, 150);
    screen->StartVideoHere();
    EXPECT_NEAR(preview.cmTimeStart.seconds(), 1.5, 1e-3) << "once loaded, the marks follow the player";
}

TEST_F(TrimVideoCollageTest, PlaybackStartsAtTheStartMarkAndStopsAtTheEndMark) {
    auto clip = cell(4, 1, 2);
    auto screen = open(clip);
    ASSERT_TRUE(screen);
    auto& preview = *screen->preview;
    scrollTo(preview, 300);  // after the end mark
    driver_->tap(preview.btnPlayPause);
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return preview.videoPlayer->rate() > 0; }));
    EXPECT_LT(preview.videoPlayer->currentTime().seconds(), 1.1) << "play from outside the marks starts at the start";
    driver_->advance(1.5);
    EXPECT_EQ(preview.videoPlayer->rate(), 0) << "stopped at the end mark";
    EXPECT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return std::abs(preview.videoPlayer->currentTime().seconds() - 1) < 0.02; }))
        << "and back at the start: " << preview.videoPlayer->currentTime().seconds();
}

TEST_F(TrimVideoCollageTest, ThumbnailsLandOnlyInTheCellOfTheirSecond) {
    auto clip = cell(7.4, 0, 7.4);
    auto screen = open(clip);
    ASSERT_TRUE(screen);
    auto& strip = *screen->preview->collectionVwSeekBar;
    // Each shown cell's picture is empty or of its own second.
    auto checkCells = [&](bool allShown) {
        auto cells = strip.visibleCells();
        ASSERT_FALSE(cells.empty());
        for (const auto& shown : cells) {
            auto item = strip.indexPathForCell(*shown);
            ASSERT_TRUE(item);
            auto picture = std::dynamic_pointer_cast<ui::ImageView>(shown->contentView()->viewWithTag(2349));
            ASSERT_TRUE(picture);
            if (!picture->image()) {
                EXPECT_FALSE(allShown) << "cell " << item->item << " got no picture";
                continue;
            }
            const auto& image = *picture->image();
            auto color = image.colorAt(image.pixelWidth() / 2, image.pixelHeight() / 2);
            const auto& want = kSecondColors[size_t(item->item)];
            EXPECT_NEAR(color.r, want.r, 0.15) << "cell " << item->item;
            EXPECT_NEAR(color.g, want.g, 0.15) << "cell " << item->item;
            EXPECT_NEAR(color.b, want.b, 0.15) << "cell " << item->item;
        }
    };
    // The first cells' pictures are made and waiting to be shown when the
    // strip moves on and back, and those cells are reused for other seconds.
    strip.reloadData();
    strip.layoutIfNeeded();
    foundation::waitForBackgroundIdle();
    for (double offset : {500.0, 300.0}) {
        strip.setContentOffset({offset, 0});
        strip.layoutIfNeeded();
    }
    foundation::RunLoop::main().drain();
    checkCells(false);
    foundation::waitForBackgroundIdle();
    foundation::RunLoop::main().drain();
    checkCells(true);

    // A screen gone before its pictures come back is left alone.
    auto again = open(cell(7.4, 0, 7.4));
    ASSERT_TRUE(again);
    std::weak_ptr<TrimVideoCollageViewController> gone = again;
    again->preview->collectionVwSeekBar->reloadData();
    again->view()->layoutIfNeeded();
    driver_->tap(again->btnBack);
    again.reset();
    driver_->advance(1);
    foundation::waitForBackgroundIdle();
    driver_->advance(0.5);
    EXPECT_FALSE(gone.lock()) << "nothing keeps the screen alive";
}

TEST_F(TrimVideoCollageTest, ACellWithoutAClipSaysSo) {
    auto photo = CollageObject::imageWithImage(graphics::Image::filled(8, 8, Color::whiteColor()));
    auto screen = open(photo);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->saveClicked());
    EXPECT_EQ(ui::Toast::text(), TrimVideoCollageViewController::kNoClipText);
    EXPECT_EQ(receiver_->calls, 0);
    EXPECT_EQ(photo->videoLength, 0);
}

}  // namespace
}  // namespace velta
