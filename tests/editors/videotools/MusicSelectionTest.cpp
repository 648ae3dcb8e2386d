// "Select Track" before the video editor: Skip opens the editor on the
// clips without music; a pick from a song screen pushed from here opens it
// with the song, over the song screen, and a second pick opens a second one.

#include <gtest/gtest.h>

#include "editors/video/VideoEditorViewController.h"
#include "editors/videotools/SongListViewController.h"
#include "editors/videotools/VideoMusicSelectionViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "tests/editors/video/VideoScreenFixture.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/SoundFiles.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// Opens the track selection on two clips and follows both ways from it to the video editor. open()
// hands over the clips and the ratio index before the push and comes back when the progress
// indicator is gone or its wait has run out. One test taps Skip; the other needs a local back end
// for its tiles, goes on to a song list and picks through that list's delegate. Both read the
// editor from the top of the navigation stack and check what lies beneath it. The reachability
// override and the test settings are static state, so TearDown clears them for later tests.
class MusicSelectionTest : public videotest::VideoScreenTest {
protected:
    void SetUp() override {
        VideoScreenTest::SetUp();
        // With the status fixed, the result does not depend on the network of the machine running
        // the tests.
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
        clips_ = {movie("one", 2), movie("two", 2)};
    }
    void TearDown() override {
        net::Reachability::setOverride(std::nullopt);
        foundation::Settings::setForTesting(nullptr);
        VideoScreenTest::TearDown();
    }
    std::shared_ptr<VideoMusicSelectionViewController> open() {
        auto screen = std::dynamic_pointer_cast<VideoMusicSelectionViewController>(
            ui::ScreenFactory::instantiate("Video", "VideoMusicSelectionViewController"));
        EXPECT_TRUE(screen) << "Video/VideoMusicSelectionViewController is not registered";
        // EXPECT does not stop the function, so the null is returned here and the caller's ASSERT
        // ends the test.
        if (!screen) return nullptr;
        screen->arrayVideo = clips_;
        screen->indexPathRatio = 3;
        nav_->pushViewController(screen, false);
        driver_->advance(0.5);
        // The result of the wait is not checked: after 30 s the screen is returned anyway, and the
        // tests assert what they need from it.
        foundation::RunLoop::main().runUntil([] { return !ui::ProgressHUD::isVisible(); }, 30);
        driver_->advance(0.5);
        return screen;
    }
    // Gives null when another kind of screen is on top, so a caller's ASSERT also proves that the
    // editor opened.
    std::shared_ptr<VideoEditorViewController> topEditor() {
        return std::dynamic_pointer_cast<VideoEditorViewController>(nav_->topViewController());
    }
    std::vector<fs::path> clips_;
};

TEST_F(MusicSelectionTest, SkipOpensTheEditorOnTheClipsWithoutMusic) {
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lblTitle->text(), "Select Track");
    auto skip = driver_->findByTitle("Skip");
    ASSERT_TRUE(skip) << "Skip shows in the title bar";
    driver_->tap(skip);
    driver_->advance(1);
    auto editor = topEditor();
    ASSERT_TRUE(editor) << "Skip opens the video editor";
    EXPECT_EQ(editor->arrayVideo, clips_);
    EXPECT_EQ(editor->indexPathRatio, 3);
    EXPECT_FALSE(editor->advanceAudioURL);
    EXPECT_FALSE(editor->advanceAudioName);
    ASSERT_TRUE(editor->music);
    EXPECT_FALSE(editor->music->audioURL);
    // The three are the fixture's root, the selection and the editor.
    EXPECT_EQ(nav_->viewControllers().size(), 3u) << "the selection stays beneath the editor";
}

TEST_F(MusicSelectionTest, APickFromASongListOpensTheEditorWithTheSongOverTheList) {
    testsupport::BackendProcess backend;
    // The addresses must be in place before open(), which waits for the screen's loading to
    // finish.
    foundation::Settings::setForTesting({{"backEnd", backend.origin()}, {"topSongsFeedURL", backend.topSongsFeed()}});
    auto screen = open();
    ASSERT_TRUE(screen && screen->arrayCategoryName) << backend.log();
    auto tile = driver_->findByTitle("Happy");
    ASSERT_TRUE(tile);
    driver_->tap(tile);
    driver_->advance(1);
    auto list = std::dynamic_pointer_cast<SongListViewController>(nav_->topViewController());
    ASSERT_TRUE(list) << "a tile opens its song list";
    auto receiver = list->delegate.lock();
    // The receiver is known only by its interface, so the screen is cast to that interface before
    // the addresses are compared.
    ASSERT_EQ(receiver.get(), static_cast<SongPickerDelegate*>(screen.get())) << "the list's picks come here";

    fs::path song = container().documents() / "MUSIC" / "Tune.m4a";
    fs::create_directories(song.parent_path());
    ASSERT_TRUE(testsupport::writeToneFile(song, 1));
    // The second round shows that going back leaves the list and its delegate able to take another
    // pick.
    for (int pick = 1; pick <= 2; ++pick) {
        receiver->songPickedwith(song, "Tune");
        driver_->advance(1);
        auto editor = topEditor();
        ASSERT_TRUE(editor) << "pick " << pick;
        EXPECT_EQ(editor->arrayVideo, clips_);
        EXPECT_EQ(editor->advanceAudioURL, song);
        EXPECT_EQ(editor->advanceAudioName, "Tune");
        ASSERT_TRUE(editor->music);
        EXPECT_EQ(editor->music->audioURL, song) << "the song is the project's music from the start";
        auto& stack = nav_->viewControllers();
        // Guards the index below: with fewer than two entries the unsigned subtraction would wrap
        // or find no list.
        ASSERT_GE(stack.size(), 2u);
        EXPECT_EQ(stack[stack.size() - 2], list) << "the song list stays beneath the editor";
        nav_->popViewController(false);
        driver_->advance(0.5);
        EXPECT_EQ(nav_->topViewController(), list) << "back from the editor returns to the list";
    }
}

}  // namespace
}  // namespace velta
