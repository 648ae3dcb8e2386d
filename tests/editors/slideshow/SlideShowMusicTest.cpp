// The slideshow's music panel driven as a person would: "Music" opens the
// shared panel, a song from the song screens' folder or the device library,
// the song heard with the preview from its start point, the start range
// following the slideshow's length, and what Save hands to the share screen
// (which lays the song under the movie), removing the song, and a song
// whose file is gone by Save.

#include <gtest/gtest.h>

#include "kit/MusicPanel.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "share/ShareViewController.h"
#include "tests/editors/slideshow/SlideshowFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SoundFiles.h"

namespace velta::slideshowtest {
namespace {

class SlideShowMusicTest : public SlideshowTest {
protected:
    void SetUp() override {
        SlideshowTest::SetUp();
        media::AudioSession::sharedInstance().reset();
    }
    fs::path song(const fs::path& path, double seconds, const std::string& title = "") {
        fs::create_directories(path.parent_path());
        std::string error;
        EXPECT_TRUE(testsupport::writeToneFile(path, seconds, title, &error)) << error;
        return path;
    }
    fs::path catalogueSong() {
        return song(foundation::Container::current().documents() / "MUSIC" / "Happy_Sunny_Steps.m4a", 8);
    }
    fs::path librarySong(double seconds) { return song(tempDir_.path() / "Music" / "library.m4a", seconds, "Library Tone"); }
    void pickFromLibrary(MusicPanel& music, const fs::path& file) {
        auto picker = std::make_shared<ui::MediaPickerController>();
        music.mediaPicker(*picker, {sys::MusicItem{"77", "Library Tone", 20, file}});
    }
    // Three slides at two seconds each, the music panel open.
    std::shared_ptr<SlideShowViewController> openWithMusicPanel() {
        auto editor = openEditor(threeColours(), true, 0);
        if (!editor) return nullptr;
        editor->sliderSpeed->setValue(2.0);
        editor->showOptionsForFeatureAtIndexPath(1);
        pass(0.5);
        EXPECT_TRUE(editor->music && editor->isPanelShown(editor->music->viewMusic));
        return editor->music ? editor : nullptr;
    }
    // Closes the music panel (Save hides while it is open) and saves.
    std::shared_ptr<ShareViewController> save(SlideShowViewController& editor) {
        if (editor.isPanelShown(editor.music->viewMusic)) {
            editor.music->btnDoneMusic->sendActions(ui::TouchUpInside);
            pass(0.5);
        }
        driver_->tap(editor.btnSave);
        waitUntil([&] { return !editor.isWriting() && !ui::ProgressHUD::isVisible(); }, 30);
        pass(0.5);
        return std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    }
    // The share screen's finished movie, once its music pass (if any) ran.
    std::optional<fs::path> sharedMovie(ShareViewController& share) {
        waitUntil([&] { return share.isResultReady() && !share.isExporting(); }, 60);
        return share.finalVideoURL;
    }
};

TEST_F(SlideShowMusicTest, TheMusicEntryOpensTheSharedPanelAndDoneGivesTheEditorBack) {
    auto editor = openWithMusicPanel();
    ASSERT_TRUE(editor);
    auto& music = *editor->music;
    EXPECT_EQ(editor->lblTitle->text(), "Music");
    EXPECT_TRUE(editor->btnSave->isHidden());
    // No song yet: only the choosers take touches.
    EXPECT_TRUE(music.btnSongList->isUserInteractionEnabled());
    EXPECT_TRUE(music.btnMusic->isUserInteractionEnabled());
    EXPECT_FALSE(music.btnDeleteMusic->isUserInteractionEnabled());
    EXPECT_FALSE(music.btnVolumeMusic->isUserInteractionEnabled());
    music.btnDoneMusic->sendActions(ui::TouchUpInside);
    pass(1);
    EXPECT_FALSE(editor->isPanelShown(music.viewMusic));
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
    // The song screens open over a stopped preview.
    editor->playSlideShowClick();
    pass(2.5);
    ASSERT_TRUE(editor->btnPlayStop->isSelected());
    music.btnSongList->sendActions(ui::TouchUpInside);
    pass(1);
    EXPECT_FALSE(editor->btnPlayStop->isSelected());
    EXPECT_EQ(editor->currentSlideIndex, 0u);
    ASSERT_TRUE(nav_->topViewController());
    EXPECT_STREQ(nav_->topViewController()->className(), "SongCategoryViewController");
}

TEST_F(SlideShowMusicTest, ALibrarySongPlaysOnceWithThePreviewFromItsStartPoint) {
    auto editor = openWithMusicPanel();
    ASSERT_TRUE(editor);
    auto& music = *editor->music;
    pickFromLibrary(music, librarySong(20));
    ASSERT_TRUE(music.audioURL);
    EXPECT_EQ(music.lblSongName->text(), "Library Tone");
    EXPECT_DOUBLE_EQ(music.sliderUserMusicVolume->value(), 1);
    EXPECT_FALSE(music.viewMusicSlider->isHidden());
    // 20 s of song under 6 s of slides: the start runs to 13 s.
    EXPECT_NEAR(music.sliderMusic->maximumValue(), 13, 0.1);
    EXPECT_EQ(music.lblEndTime->text(), "00:13");
    // Picking restarts nothing: the song waits for the preview.
    EXPECT_FALSE(editor->btnPlayStop->isSelected());
    EXPECT_FALSE(music.audioPlayer && music.audioPlayer->isPlaying());

    music.sliderMusic->setValue(3);
    editor->playSlideShowClick();
    ASSERT_TRUE(music.audioPlayer);
    EXPECT_TRUE(music.audioPlayer->isPlaying());
    EXPECT_NEAR(music.audioPlayer->currentTime(), 3, 0.05);
    EXPECT_EQ(music.audioPlayer->numberOfLoops(), 0);
    music.sliderUserMusicVolume->setValue(0.3);
    music.sliderUserMusicVolumeChanged();
    EXPECT_FLOAT_EQ(music.audioPlayer->volume(), 0.3f);
    // The end of the last slide stops the song with the preview.
    pass(6.5);
    EXPECT_FALSE(editor->btnPlayStop->isSelected());
    EXPECT_FALSE(music.audioPlayer->isPlaying());

    // A new start point while idle plays the preview from the first slide.
    music.sliderMusic->setValue(5);
    music.sliderMusic->sendActions(ui::TouchUpInside);
    EXPECT_TRUE(editor->btnPlayStop->isSelected());
    EXPECT_EQ(editor->currentSlideIndex, 0u);
    ASSERT_TRUE(music.audioPlayer);
    EXPECT_NEAR(music.audioPlayer->currentTime(), 5, 0.05);
    editor->stopSlideShow();
    EXPECT_FALSE(music.audioPlayer && music.audioPlayer->isPlaying());

    // The start range follows the slideshow's length at the next opening.
    music.btnDoneMusic->sendActions(ui::TouchUpInside);
    pass(0.5);
    editor->sliderSpeed->setValue(4.0);
    editor->showOptionsForFeatureAtIndexPath(1);
    pass(0.5);
    EXPECT_NEAR(music.sliderMusic->maximumValue(), 7, 0.1);
    EXPECT_EQ(music.lblEndTime->text(), "00:07");
}

TEST_F(SlideShowMusicTest, ASongFromTheSongScreensGoesToTheShareScreenAndUnderTheMovie) {
    auto editor = openWithMusicPanel();
    ASSERT_TRUE(editor);
    auto& music = *editor->music;
    auto file = catalogueSong();
    music.songPickedwith(file, "Sunny Steps");
    ASSERT_TRUE(music.audioURL);
    EXPECT_TRUE(music.viewMusicSlider->isHidden());  // a song-screen song starts at 0
    music.sliderUserMusicVolume->setValue(0.6);
    auto share = save(*editor);
    ASSERT_TRUE(share) << "no share screen; toast: " << ui::Toast::text();
    EXPECT_TRUE(share->isSlideshow);
    ASSERT_TRUE(share->audioURL);
    EXPECT_EQ(*share->audioURL, file);
    EXPECT_DOUBLE_EQ(share->audioStartTime, 0);
    EXPECT_DOUBLE_EQ(share->userAddedMusicVolume, 0.6);
    // The share screen's music pass lays the song under the slides.
    auto movie = sharedMovie(*share);
    ASSERT_TRUE(movie) << ui::Toast::text();
    EXPECT_NE(*movie, this->movie());
    EXPECT_GT(velta::chaintest::audioPeak(*movie, 0, 1), 0.02);  // the slides alone are silent
    EXPECT_NEAR(velta::chaintest::probeDuration(*movie), 6.0, 0.1);
}

TEST_F(SlideShowMusicTest, ARemovedSongOrOneWhoseFileIsGoneLeavesTheMovieWithoutMusic) {
    struct Case {
        const char* what;
        bool removeFile;  // else the user deletes the song in the panel
        bool logged;
    };
    for (const auto& c : {Case{"deleted in the panel", false, false}, Case{"file gone before Save", true, true}}) {
        SCOPED_TRACE(c.what);
        auto editor = openWithMusicPanel();
        ASSERT_TRUE(editor);
        auto& music = *editor->music;
        auto file = catalogueSong();
        music.songPickedwith(file, "Sunny Steps");
        ASSERT_TRUE(music.audioURL);
        if (c.removeFile) fs::remove(file);
        else music.deleteMusicClick();
        if (!c.removeFile) EXPECT_FALSE(music.btnDeleteMusic->isUserInteractionEnabled());
        testsupport::LogCapture log;
        auto share = save(*editor);
        ASSERT_TRUE(share) << "no share screen; toast: " << ui::Toast::text();
        EXPECT_FALSE(share->audioURL);
        EXPECT_FALSE(music.audioURL);
        EXPECT_EQ(log.contains("the song's file is gone"), c.logged) << log.text();
        // Without music the written movie is the finished one.
        auto movie = sharedMovie(*share);
        ASSERT_TRUE(movie) << ui::Toast::text();
        EXPECT_EQ(*movie, this->movie());
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

}  // namespace
}  // namespace velta::slideshowtest
