// The share screen's modes: the progress of a running export, a finished
// movie handed in, exports that cannot run (the failed state with their
// reason and a way back), leaving during an export, and the share counter.

#include <fstream>

#include "kit/BottomAlertViewController.h"
#include "model/VideoObject.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/graphics/ImageCodec.h"
#include "share/ImageDisplayViewController.h"
#include "tests/share/ExportMovies.h"
#include "tests/share/ShareScreenTest.h"

namespace velta::sharetest {
namespace {

// Pushes the share screen with different inputs and checks which of its two layouts it settles in:
// the progress view while an export runs or has failed, the share targets once there is a result.
// The inputs are set by a function handed to push(), so each test describes its mode in one place.
// An empty clip list keeps the screen exporting without end, and the tests on progress, resigning
// active and the Back question build on that. Failed modes are read through the stopped and failed
// flags, the toast and the instruction label together.
class ShareModesTest : public ShareScreenTest {
protected:
    bool showsDoneLayout(const ShareViewController& s) const {
        // Both views are checked, so a screen that shows or hides the two at once counts as
        // neither layout.
        return s.viewProgress->isHidden() && !s.collectionShare->isHidden();
    }
    bool showsProgressLayout(const ShareViewController& s) const {
        return !s.viewProgress->isHidden() && s.collectionShare->isHidden();
    }
    std::shared_ptr<ShareViewController> pushClipList(bool withClip) {
        return push([&](ShareViewController& s) {
            s.videoThumbImage = picture();
            if (withClip) s.arrayVideoURLs.push_back(std::make_shared<VideoObject>());
        });
    }
};

TEST_F(ShareModesTest, ProgressOfSeveralStepsSharesOneBar) {
    auto screen = pushClipList(false);
    ASSERT_TRUE(screen);
    // The bar is set up by hand for three steps, with nothing completed yet.
    screen->totalMethods = 3;
    screen->lastProgress = 0;
    // Each step fills a third of the bar: 0.5/3 is 17 percent and 1/3 is 33. A finished step moves
    // the base to 1/3, so the next one starts at 33 and stands at 1/3 + 0.5/3 = 50 percent when
    // half done.
    const std::pair<double, const char*> steps[] = {{0.5, "17 %"}, {1.0, "33 %"}, {0.0, "33 %"}, {0.5, "50 %"}};
    for (auto [progress, label] : steps) {
        screen->animateToProgress(progress);
        EXPECT_EQ(screen->lblProgress->text(), label) << progress;
    }
    EXPECT_NEAR(screen->lastProgress, 1.0 / 3, 1e-9);
    // The second step ends at two thirds and the third fills the bar.
    screen->animateToProgress(1);
    screen->animateToProgress(1);
    EXPECT_TRUE(showsDoneLayout(*screen)) << "the bar full shows the targets";
}

TEST_F(ShareModesTest, FinishedMovieShowsTheTargetsAtOnce) {
    // Only the path is handed in and no file is written, so the test covers the layout and the
    // flags, not playback.
    auto movie = tempDir_ / "post.mov";
    auto screen = push([&](ShareViewController& s) {
        s.videoThumbImage = picture();
        s.finalVideoURL = movie;
        s.shouldStopAutoSave = true;
    });
    ASSERT_TRUE(screen);
    // Checked now and again after a second, so an export that started late and brought back the
    // progress view would be noticed.
    EXPECT_TRUE(showsDoneLayout(*screen));
    settle(1);
    EXPECT_TRUE(showsDoneLayout(*screen));
    EXPECT_FALSE(screen->isStopped());
    EXPECT_EQ(screen->finalVideoURL, movie);
    EXPECT_TRUE(albumFiles().empty());
}

TEST_F(ShareModesTest, AddMusicWithoutMusicCompletesWithItsSource) {
    auto source = tempDir_ / "source.mov";
    auto screen = push([&](ShareViewController& s) {
        s.isTool = true;
        s.toolType = "Add Music";
        s.videoUrl = source;
    });
    ASSERT_TRUE(screen);
    // With no audio URL there is nothing to mix, so the source movie itself is the result and the
    // targets show without an export.
    EXPECT_EQ(screen->finalVideoURL, source);
    EXPECT_TRUE(showsDoneLayout(*screen));
}

TEST_F(ShareModesTest, ExportsThatCannotRunEndStoppedWithTheirReason) {
    // Auto-save is on, so an empty album below shows that a failed export saves nothing, not
    // merely that saving was switched off.
    setAutoSave(true);
    struct Case {
        const char* name;
        std::function<void(ShareViewController&)> configure;
        std::string reason;
    };
    const std::string missing = "Fail to load video.";
    const Case cases[] = {
        {"Add Music with music",
         [this](ShareViewController& s) {
             s.isTool = true, s.toolType = "Add Music", s.videoUrl = tempDir_ / "a.mov", s.audioURL = tempDir_ / "b.m4a";
         },
         missing},
        {"Slideshow with music", [this](ShareViewController& s) { s.isSlideshow = true, s.audioURL = tempDir_ / "b.m4a"; },
         missing},
        {"Clip without a file",
         [](ShareViewController& s) { s.arrayVideoURLs.push_back(std::make_shared<VideoObject>()); }, missing},
        {"Clip whose file is not a movie",
         [this](ShareViewController& s) {
             auto clip = std::make_shared<VideoObject>();
             clip->originalURL = tempDir_ / "notes.mov";
             // The temporary stream closes at the end of this statement, so the text is on disk
             // before the screen opens the file.
             std::ofstream(*clip->originalURL) << "not a movie";
             s.arrayVideoURLs.push_back(clip);
         },
         missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = push(c.configure);
        ASSERT_TRUE(screen);
        settle(0.5);
        EXPECT_TRUE(screen->isStopped());
        EXPECT_TRUE(showsProgressLayout(*screen));
        // Without a result URL nothing can be shared or saved, which is also why the direct save
        // call further down must leave the album empty.
        EXPECT_FALSE(screen->finalVideoURL);
        EXPECT_FALSE(screen->btnPlay->isHidden()) << "the restart button";
        EXPECT_EQ(ui::Toast::text(), c.reason);
        EXPECT_TRUE(screen->isFailed());
        EXPECT_EQ(screen->lblInstruction->text(), std::string(ShareViewController::kExportFailed) + "\n" + c.reason);
        EXPECT_NE(screen->saveRowTitle(), "Saved");
        // Save does nothing without a result.
        screen->saveCicked();
        settle(1);
        EXPECT_TRUE(albumFiles().empty());
        nav_->popViewController(false);
        // All rows expect the same message, so a toast left from this row could satisfy the next
        // one's check. The wait gives it time to go.
        settle(2.5);
    }
}

// Music that is no sound (a picture saved as a song) fails the export: the
// screen stays in a failed state that says so in place of the progress
// instruction, and Back leaves at once, without asking to stop an export
// that no longer runs.
TEST_F(ShareModesTest, AnExportWithUnreadableMusicEndsFailedWithAWayBack) {
    const fs::path movie = tempDir_ / "clip.mov";
    QuadrantMovie quadrants;
    quadrants.seconds = 1;
    ASSERT_TRUE(writeQuadrantMovie(movie, quadrants));
    const fs::path music = tempDir_ / "notaudio.m4a";
    // A real JPEG under a sound file's name: the file exists and can be read, but holds no audio.
    auto jpeg = graphics::ImageCodec::encodeJPEG(*picture(), 0.8);
    ASSERT_TRUE(jpeg) << jpeg.error;
    std::ofstream(music, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.bytes.data()),
                                                  static_cast<std::streamsize>(jpeg.bytes.size()));
    const fs::path videos = foundation::Container::current().documents() / "VIDEOS";
    fs::create_directories(videos);
    // The slideshow export reads its movie from this place. With a playable file there, the music
    // is the only thing left to fail; without it the reason would be the missing video. Called
    // without options, copy_file throws if the target exists, so the folder must not hold this
    // file beforehand.
    fs::copy_file(movie, videos / "final_slideshow.mp4");
    // The functions capture the two paths by reference, which is sound because both outlive the
    // loop.
    const struct {
        const char* name;
        std::function<void(ShareViewController&)> configure;
    } cases[] = {
        {"Add Music",
         [&](ShareViewController& s) { s.isTool = true, s.toolType = "Add Music", s.videoUrl = movie, s.audioURL = music; }},
        {"Slideshow", [&](ShareViewController& s) { s.isSlideshow = true, s.audioURL = music; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = push(c.configure);
        ASSERT_TRUE(screen);
        settle(1);
        EXPECT_TRUE(screen->isFailed());
        EXPECT_TRUE(screen->isStopped());
        EXPECT_FALSE(screen->finalVideoURL);
        EXPECT_EQ(ui::Toast::text(), "Fail to load music.");
        settle(3);  // the toast is gone; the screen still says what happened
        EXPECT_FALSE(ui::Toast::isVisible());
        EXPECT_FALSE(screen->viewInstruction->isHidden());
        EXPECT_EQ(screen->lblInstruction->text(),
                  std::string(ShareViewController::kExportFailed) + "\nFail to load music.");

        driver_->tap(driver_->findByTitle("Back"));
        driver_->advance(1);
        // Unlike the running export in the Back test below, a failed one has nothing to stop, so a
        // single tap must reach the home screen and no question may be on show.
        EXPECT_EQ(nav_->topViewController(), home_) << "Back leaves without a question";
        EXPECT_EQ(driver_->findByTitle("Are you sure you want to stop exporting?"), nullptr);
        settle(0.5);
    }
}

TEST_F(ShareModesTest, EmptyClipListWaitsInTheProgressLayout) {
    auto screen = pushClipList(false);
    ASSERT_TRUE(screen);
    // An empty list neither fails nor finishes, even after time has passed. Other tests use this
    // state as their running export.
    settle(1);
    EXPECT_TRUE(showsProgressLayout(*screen));
    EXPECT_FALSE(screen->isStopped());
    EXPECT_TRUE(screen->isExporting());
}

TEST_F(ShareModesTest, ResigningActiveStopsARunningExport) {
    auto screen = pushClipList(false);
    ASSERT_TRUE(screen);
    foundation::NotificationCenter::defaultCenter().post(foundation::notifications::kApplicationWillResignActive);
    // Read straight after the post without advancing the clock, so the export has to stop while
    // the notification is being handled.
    EXPECT_TRUE(screen->isStopped());
    EXPECT_FALSE(screen->isExporting());
}

TEST_F(ShareModesTest, BackAsksDuringAnExportAndLeavesAtOnceAfter) {
    auto exporting = pushClipList(false);
    ASSERT_TRUE(exporting);
    driver_->tap(driver_->findByTitle("Back"));
    driver_->advance(1);
    // The question is a screen of its own above the navigation controller, so the driver's top is
    // the alert while the share screen stays underneath.
    auto top = driver_->topViewController();
    ASSERT_TRUE(top);
    EXPECT_STREQ(top->className(), "BottomAlertViewController");
    EXPECT_NE(driver_->findByTitle("Are you sure you want to stop exporting?"), nullptr);
    driver_->tap(driver_->findByTitle("No"));
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), exporting);
    // "No" must leave the export untouched, not stop it and start it again.
    EXPECT_FALSE(exporting->isStopped());

    driver_->tap(driver_->findByTitle("Back"));
    driver_->advance(1);
    driver_->tap(driver_->findByTitle("Yes"));
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), home_);
    // The test still holds the screen, so its state can be read after it has left the navigation
    // stack.
    EXPECT_TRUE(exporting->isStopped());

    // A picture needs no export, so here Back leaves without the question.
    auto picture = pushPicture([](ShareViewController& s) { s.shouldStopAutoSave = true; });
    ASSERT_TRUE(picture);
    driver_->advance(1);
    driver_->tap(driver_->findByTitle("Back"));
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), home_);
}

TEST_F(ShareModesTest, ShareCounterCountsUpExceptAtZeroAnd9999) {
    // A missing key and a stored zero are different cases: the missing one becomes 1, while a
    // stored 0 stays 0, as does 9999. In between the count goes up by one, as from 5 to 6.
    const std::pair<std::optional<int64_t>, int64_t> cases[] = {{std::nullopt, 1}, {5, 6}, {0, 0}, {9999, 9999}};
    for (auto [before, after] : cases) {
        auto& defaults = foundation::UserDefaults::standard();
        // The key is removed for the first row, so a value stored earlier cannot take the place of
        // "never set".
        if (before) defaults.setInteger("ShareCount", *before);
        else defaults.removeObjectForKey("ShareCount");
        auto screen = pushPicture([](ShareViewController& s) { s.shouldStopAutoSave = true; });
        ASSERT_TRUE(screen);
        // Pushing the screen is enough to count; no share target is tapped.
        EXPECT_EQ(defaults.integerForKey("ShareCount"), after);
        nav_->popViewController(false);
    }
}

TEST_F(ShareModesTest, OpenedWithoutInputShowsASamplePicture) {
    // Nothing is configured, so the screen itself has to choose picture mode and supply a picture,
    // here one 1200 pixels wide.
    auto screen = push([](ShareViewController&) {});
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isImage);
    ASSERT_TRUE(screen->videoThumbImage);
    EXPECT_EQ(screen->videoThumbImage->pixelWidth(), 1200);
    EXPECT_TRUE(showsDoneLayout(*screen));
}

TEST_F(ShareModesTest, TappingThePicturePreviewsIt) {
    auto screen = pushPicture([](ShareViewController& s) { s.shouldStopAutoSave = true; });
    ASSERT_TRUE(screen);
    driver_->tap(driver_->findByTitle("Preview"));
    driver_->advance(1);
    auto preview = std::dynamic_pointer_cast<ImageDisplayViewController>(driver_->topViewController());
    ASSERT_TRUE(preview);
    // The preview gets the same image object the share screen holds, not one read or scaled again.
    EXPECT_EQ(preview->image, screen->videoThumbImage);
    EXPECT_EQ(preview->modalTransitionStyle(), ui::ModalTransitionStyle::CrossDissolve);
    driver_->tap(driver_->findByTitle("Back"));
    driver_->advance(1);
    EXPECT_EQ(driver_->topViewController(), nav_);
}

}  // namespace
}  // namespace velta::sharetest
