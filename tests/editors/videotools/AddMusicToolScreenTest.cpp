// The add-music tool driven as a person would: opened on a short movie, a
// song taken from the song screens' folder or from the device library, the
// start-point row, the volumes, the music played with the preview, and
// what Save hands to the share screen. The tool strip's rule is checked as
// a table (the panel's own rules: tests/kit/MusicPanelRulesTest).

#include <gtest/gtest.h>

#include <memory>

#include "kit/MusicPanel.h"
#include "editors/videotools/AddMusicToVideoToolViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/Toast.h"
#include "tests/editors/video/VideoScreenFixture.h"
#include "tests/support/SoundFiles.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// Checks the tool strip's cell arithmetic as plain numbers, then drives the add-music screen with
// one freshly pushed tool per test. The fixture writes a 3.4 s movie, sets it on the tool, pushes
// the tool and waits for the preview's player. Test bodies call the music panel's handlers
// directly or tap through the driver. Results are read from the panel, from the preview's video
// player and, after Save, from the pushed share screen.
TEST(AddMusicToolRules, TheToolStripHasACellPerStartedSecondAtFiftyPoints) {
    struct Case {
        double seconds;
        size_t cells;
        double lastWidth;
    };
    // 3.4 s has started its fourth second, so it gets four cells and the last is 0.4 x 50 = 20
    // points wide. Exactly 3 s starts no fourth cell, and 0.5 s still gets one, 25 points wide.
    for (const auto& c : {Case{3.4, 4, 20}, Case{3, 3, 50}, Case{0.5, 1, 25}}) {
        ASSERT_EQ(VideoTrimPreview::cellCount(c.seconds), c.cells) << c.seconds;
        EXPECT_NEAR(VideoTrimPreview::cellWidth(c.seconds, c.cells - 1, 50), c.lastWidth, 1e-9) << c.seconds;
        // With a single cell the first is also the last and may be narrower than 50, so the full
        // width is checked only when more cells follow.
        if (c.cells > 1) EXPECT_DOUBLE_EQ(VideoTrimPreview::cellWidth(c.seconds, 0, 50), 50);
    }
}

class AddMusicToolScreenTest : public videotest::VideoScreenTest {
protected:
    void SetUp() override {
        // The base goes first because movie(), nav_ and driver_ used below belong to it.
        VideoScreenTest::SetUp();
        movie_ = movie("short", 3.4, 160, 90);
        tool_ = std::dynamic_pointer_cast<AddMusicToVideoToolViewController>(
            ui::ScreenFactory::instantiate("Tools", "AddMusicToVideoToolViewController"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a null
        // tool_; TearDown still runs, and resetting a null pointer there is harmless.
        ASSERT_TRUE(tool_) << "Tools/AddMusicToVideoToolViewController is not registered";
        tool_->setMainURL(movie_, false);
        nav_->pushViewController(tool_, true);
        driver_->advance(1);
        // Tests read the player's volume and start playback straight away, so the wait belongs
        // here and not in each of them.
        waitForPlayer(tool_->preview->videoPlayer);
    }
    void TearDown() override {
        // The fixture's own reference goes first, so that it does not keep the screen alive while
        // the base takes its surroundings down.
        tool_.reset();
        VideoScreenTest::TearDown();
    }
    // Creates the folder and writes a tone of the given length. A failed write is reported with
    // EXPECT, since ASSERT needs a void function, and the path is returned all the same.
    fs::path song(const fs::path& path, double seconds, const std::string& title = "") {
        fs::create_directories(path.parent_path());
        std::string error;
        EXPECT_TRUE(testsupport::writeToneFile(path, seconds, title, &error)) << error;
        return path;
    }
    fs::path catalogueSong() { return song(container().documents() / "MUSIC" / "Happy_Sunny_Steps.m4a", 6, "Sunny"); }
    // No title is passed, so the file carries no title tag; the library test relies on that for
    // its empty name label.
    fs::path librarySong() { return song(tempDir_.path() / "Music" / "library.m4a", 10); }

    fs::path movie_;
    std::shared_ptr<AddMusicToVideoToolViewController> tool_;
};

TEST_F(AddMusicToolScreenTest, TheStripShowsFiftyPointsPerSecondWithoutMarkers) {
    auto& strip = *tool_->preview->collectionVwSeekBar;
    // 3.4 s rounds up to four cells, by the rule in the table above.
    ASSERT_EQ(strip.numberOfItems(0), 4);
    EXPECT_EQ(strip.bounds().height(), 50);
    strip.layoutIfNeeded();
    EXPECT_NEAR(tool_->getTotalVideoDurationInSecond(), 3.4, 0.05);
    EXPECT_TRUE(tool_->preview->startBtn->isHidden());
    EXPECT_TRUE(tool_->preview->endBtn->isHidden());
    EXPECT_FALSE(tool_->music->viewMusic->isHidden());
}

TEST_F(AddMusicToolScreenTest, WithoutMusicThePanelIsDimmedAndSaveHandsNoSong) {
    auto& music = *tool_->music;
    for (const auto& view : std::vector<ui::ViewPtr>{music.lblSongName, music.sliderMusic, music.btnVolumeMusic,
                                                     music.btnDeleteMusic}) {
        EXPECT_FALSE(view->isUserInteractionEnabled());
        EXPECT_DOUBLE_EQ(view->alpha(), 0.2);
    }
    // The song list is the way to a first song, so it has to stay live while the controls that
    // need a song are dimmed.
    EXPECT_TRUE(music.btnSongList->isUserInteractionEnabled());
    driver_->tap(tool_->btnSave);
    driver_->advance(1);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->toolType, "Add Music");
    EXPECT_EQ(share->videoUrl, movie_);
    EXPECT_FALSE(share->audioURL);
}

TEST_F(AddMusicToolScreenTest, ACatalogueSongSilencesTheClipHidesTheStartRowAndIsHandedOn) {
    auto file = catalogueSong();
    auto& music = *tool_->music;
    music.sliderMusic->setValue(0);
    music.songPickedwith(file, "Sunny Steps");
    EXPECT_EQ(music.audioURL, file);
    EXPECT_DOUBLE_EQ(music.sliderVideoMusicVolume->value(), 0);
    EXPECT_DOUBLE_EQ(music.sliderUserMusicVolume->value(), 1);
    EXPECT_FLOAT_EQ(tool_->preview->videoPlayer->volume(), 0);
    EXPECT_TRUE(music.viewMusicSlider->isHidden());
    // The label takes the title written into the file, "Sunny", and not the name "Sunny Steps"
    // passed with the pick.
    EXPECT_EQ(music.lblSongName->text(), "Sunny");
    EXPECT_TRUE(music.btnDeleteMusic->isUserInteractionEnabled());
    // Playing the preview plays the song once, from its beginning.
    tool_->playVideoClick();
    driver_->advance(0.5);
    ASSERT_TRUE(music.audioPlayer);
    EXPECT_TRUE(music.audioPlayer->isPlaying());
    EXPECT_EQ(music.audioPlayer->numberOfLoops(), 0);
    EXPECT_NEAR(music.audioPlayer->currentTime(), tool_->musicPreviewSeconds(), 0.25);
    tool_->pauseVideo();
    EXPECT_FALSE(music.audioPlayer->isPlaying());
    // Setting the value is not relied on to reach the player: the change handler is called by
    // hand, as a drag would call it, and carries 0.4 to the song's player.
    music.sliderUserMusicVolume->setValue(0.4);
    music.sliderUserMusicVolumeChanged();
    EXPECT_FLOAT_EQ(music.audioPlayer->volume(), 0.4f);

    driver_->tap(tool_->btnSave);
    driver_->advance(1);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->audioURL, file);
    EXPECT_DOUBLE_EQ(share->audioStartTime, 0);
    EXPECT_DOUBLE_EQ(share->videoVolume, 0);
    EXPECT_DOUBLE_EQ(share->userAddedMusicVolume, 0.4);
}

TEST_F(AddMusicToolScreenTest, ALibrarySongKeepsItsStartRowAndStartsWhereTheSliderSays) {
    auto file = librarySong();
    auto& music = *tool_->music;
    // The picker is never presented here; it only fills the argument the delegate method expects.
    auto picker = std::make_shared<ui::MediaPickerController>();
    music.mediaPicker(*picker, {sys::MusicItem{"", "Library", 10, file}});
    ASSERT_EQ(music.audioURL, file);
    EXPECT_FALSE(music.viewMusicSlider->isHidden());
    // 10 s under 3.4 s: 0 to 5.6 s.
    EXPECT_NEAR(music.sliderMusic->maximumValue(), 5.6, 0.1);
    // 10 - 3.4 is 6.6, so a latest start of 5.6 s leaves one second of song beyond the clip's
    // length. The label drops the fraction and does not round up to 00:06.
    EXPECT_EQ(music.lblEndTime->text(), "00:05");
    EXPECT_EQ(music.lblStartTime->text(), "00:00");
    EXPECT_EQ(music.lblSongName->text(), "");  // no title tag: nothing shown
    music.sliderMusic->setValue(4);
    music.sliderUserMusicStartChanged();  // restarts the preview from 0 with the music at 4 s
    driver_->advance(0.3);
    ASSERT_TRUE(music.audioPlayer);
    EXPECT_TRUE(music.audioPlayer->isPlaying());
    // After 0.3 s of playing, a song started at 4 s should stand near 4.3; a player that ignored
    // the slider would still be below 1 s.
    EXPECT_GE(music.audioPlayer->currentTime(), 4);
    EXPECT_LT(music.audioPlayer->currentTime(), 4.5);
    driver_->tap(tool_->btnSave);
    driver_->advance(1);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    EXPECT_DOUBLE_EQ(share->audioStartTime, 4);
}

TEST_F(AddMusicToolScreenTest, ACloudSongChangesNothingAndDeletingGivesTheClipItsSoundBack) {
    auto file = catalogueSong();
    auto& music = *tool_->music;
    music.songPickedwith(file, "Sunny Steps");
    auto picker = std::make_shared<ui::MediaPickerController>();
    // The empty path at the end marks the song as being only in the cloud. The earlier song must
    // survive the refusal.
    music.mediaPicker(*picker, {sys::MusicItem{"", "Cloud Song", 200, {}}});
    EXPECT_EQ(ui::Toast::text(), "Cloud music not supported.");
    EXPECT_EQ(music.audioURL, file);

    music.sliderVideoMusicVolume->setValue(0.3);
    music.sliderVideoMusicVolumeChanged();
    EXPECT_FLOAT_EQ(tool_->preview->videoPlayer->volume(), 0.3f);
    music.deleteMusicClick();
    EXPECT_FALSE(music.audioURL);
    EXPECT_FALSE(music.audioPlayer);
    // Deleting returns the clip's player to full volume but leaves the slider at 0.3, so the two
    // differ from here on.
    EXPECT_FLOAT_EQ(tool_->preview->videoPlayer->volume(), 1.0f);
    EXPECT_DOUBLE_EQ(music.sliderVideoMusicVolume->value(), 0.3);
    EXPECT_EQ(music.lblSongName->text(), "");
    EXPECT_FALSE(music.btnDeleteMusic->isUserInteractionEnabled());
}

TEST_F(AddMusicToolScreenTest, TheStartPointHintShowsForOneSecondThenTheTime) {
    auto& defaults = foundation::UserDefaults::standard();
    // False means the hint has not been shown yet; without this line a stored true could suppress
    // it.
    defaults.setBool(MusicPanel::kHintKey, false);
    auto& music = *tool_->music;
    music.mediaPicker(*std::make_shared<ui::MediaPickerController>(), {sys::MusicItem{"", "L", 10, librarySong()}});
    EXPECT_TRUE(music.sliderMusic->isPopUpVisible());
    EXPECT_EQ(music.sliderMusic->popUpText(), MusicPanel::kHintText);
    driver_->advance(1.1);
    EXPECT_FALSE(music.sliderMusic->isPopUpVisible());
    // Showing the hint sets the flag, which is what keeps it from coming back with the next song.
    EXPECT_TRUE(defaults.boolForKey(MusicPanel::kHintKey));
    // The text is made from the value passed in, so 65.5 works although a 10 s song's slider ends
    // near 5.6: one minute and five seconds, fraction dropped.
    music.sliderMusic->setValue(65.5);
    EXPECT_EQ(*music.sliderStringForValue(*music.sliderMusic, 65.5), "01:05");
    // The volume sliders show the percentage of their range.
    EXPECT_EQ(*music.sliderStringForValue(*music.sliderUserMusicVolume, 0.25), "25");
}

TEST_F(AddMusicToolScreenTest, TheVolumePanelOpensOverTheMusicPanelAndCloses) {
    auto& music = *tool_->music;
    // A song has to be picked first, because without one the volume button takes no touches.
    music.songPickedwith(catalogueSong(), "Sunny Steps");
    driver_->tap(music.btnVolumeMusic);
    driver_->advance(1);
    EXPECT_TRUE(music.panels()->isShown(music.viewMusicVolume));
    driver_->tap(music.btnDoneMusicVolume);
    driver_->advance(1);
    EXPECT_FALSE(music.panels()->isShown(music.viewMusicVolume));
    EXPECT_TRUE(music.panels()->isShown(music.viewMusic));
}

}  // namespace
}  // namespace velta
