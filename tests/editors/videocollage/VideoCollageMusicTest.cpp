// The video collage's music panel driven as a person would: the "Music"
// entry only with a clip cell, a song from the device library or the song
// screens' folder, the song playing with the cells, the start slider's
// range, removing the song, what Save hands to the share screen, and the
// draft keeping the song and giving it back (or dropping a song whose
// file is gone).

#include <gtest/gtest.h>

#include "kit/MusicPanel.h"
#include "model/Collage.h"
#include "model/DraftArchive.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/Toast.h"
#include "share/ShareViewController.h"
#include "tests/editors/videocollage/VideoCollageFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SoundFiles.h"

namespace velta::videocollagetest {
namespace {

const std::vector<std::string> kSideBySide = {"7_7_150_306", "164_7_150_306"};

class VideoCollageMusicTest : public VideoCollageTest {
protected:
    void SetUp() override {
        VideoCollageTest::SetUp();
        media::AudioSession::sharedInstance().reset();
    }
    fs::path song(const fs::path& path, double seconds, const std::string& title = "") {
        fs::create_directories(path.parent_path());
        std::string error;
        EXPECT_TRUE(testsupport::writeToneFile(path, seconds, title, &error)) << error;
        return path;
    }
    fs::path librarySong(double seconds = 10) {
        return song(tempDir_.path() / "Music" / ("library-" + std::to_string(int(seconds * 10)) + ".m4a"), seconds,
                    "Library Tone");
    }
    fs::path catalogueSong() { return song(container().documents() / "MUSIC" / "Happy_Sunny_Steps.m4a", 6); }
    // A collage of a one-second clip and a photo.
    std::shared_ptr<VideoCollageViewController> openWithClip() {
        auto collage = open({addMovie("c.mov", 64, 48, 30), addPhoto("a.jpg", 80, 60)}, kSideBySide);
        EXPECT_TRUE(collage && collage->isLoaded() && collage->music);
        return collage && collage->music ? collage : nullptr;
    }
    void pickFromLibrary(MusicPanel& music, const fs::path& file, const std::string& id = "") {
        auto picker = std::make_shared<ui::MediaPickerController>();
        music.mediaPicker(*picker, {sys::MusicItem{id, "Library Tone", 10, file}});
    }
    static std::vector<std::string> menuTitles(const VideoCollageViewController& collage) {
        std::vector<std::string> titles;
        for (const auto& item : collage.arrayEditFeatures) titles.push_back(item->strEditFeatureTitle.value_or(""));
        return titles;
    }
    std::shared_ptr<Draft> storedDraft() {
        auto drafts = DraftArchive::loadDrafts();
        return drafts && drafts->size() == 1 ? drafts->front() : nullptr;
    }
};

TEST_F(VideoCollageMusicTest, TheMusicEntryShowsOnlyWhileACellHoldsAClipAndOpensThePanel) {
    struct Case {
        const char* what;
        bool clip;
    };
    for (const auto& c : {Case{"photos only", false}, Case{"a clip and a photo", true}}) {
        SCOPED_TRACE(c.what);
        auto first = c.clip ? addMovie("m.mov", 64, 48, 15) : addPhoto("p.jpg", 60, 80);
        auto collage = open({first, addPhoto("a.jpg", 80, 60)}, kSideBySide);
        ASSERT_TRUE(collage && collage->isLoaded());
        auto titles = menuTitles(*collage);
        bool shown = std::find(titles.begin(), titles.end(), "Music") != titles.end();
        EXPECT_EQ(shown, c.clip);
        if (!shown) {
            nav_->popViewController(false);
            pass(0.5);
            continue;
        }
        auto at = size_t(std::find(titles.begin(), titles.end(), "Music") - titles.begin());
        collage->selectMenuItem(at);
        pass(1);
        ASSERT_TRUE(collage->music);
        EXPECT_TRUE(collage->isPanelShown(collage->music->viewMusic));
        EXPECT_FALSE(collage->music->btnDeleteMusic->isUserInteractionEnabled());
        EXPECT_FALSE(collage->music->btnVolumeMusic->isUserInteractionEnabled());
        EXPECT_TRUE(collage->music->btnMusic->isUserInteractionEnabled());
        collage->music->btnDoneMusic->sendActions(ui::TouchUpInside);
        pass(1);
        EXPECT_FALSE(collage->isPanelShown(collage->music->viewMusic));
        nav_->popViewController(false);
        pass(0.5);
    }
}

TEST_F(VideoCollageMusicTest, ALibrarySongKeepsTheClipSoundAndPlaysFromTheStartWithTheCells) {
    auto collage = openWithClip();
    ASSERT_TRUE(collage);
    auto& music = *collage->music;
    music.sliderVideoMusicVolume->setValue(0.4);
    music.sliderVideoMusicVolumeChanged();
    pickFromLibrary(music, librarySong(10));
    ASSERT_TRUE(music.audioURL);
    EXPECT_DOUBLE_EQ(music.sliderVideoMusicVolume->value(), 0.4);
    EXPECT_FLOAT_EQ(collage->cellPlayback[0].player->volume(), 0.4f);
    EXPECT_DOUBLE_EQ(music.sliderUserMusicVolume->value(), 1);
    // A 10 s song under a 1 s collage: the start runs to 8 s, read from the file.
    EXPECT_NEAR(music.sliderMusic->maximumValue(), 8, 0.1);
    EXPECT_EQ(music.lblEndTime->text(), "00:08");
    EXPECT_EQ(music.lblStartTime->text(), "00:00");
    EXPECT_EQ(music.lblSongName->text(), "Library Tone");
    EXPECT_FALSE(music.viewMusicSlider->isHidden());
    EXPECT_TRUE(music.btnDeleteMusic->isUserInteractionEnabled());
    // The pick restarted the preview: the song plays with the cells, looping.
    ASSERT_TRUE(music.audioPlayer);
    EXPECT_TRUE(collage->isVideoPlaying());
    EXPECT_TRUE(music.audioPlayer->isPlaying());
    EXPECT_EQ(music.audioPlayer->numberOfLoops(), -1);
    collage->pauseAllVideoPlayer();
    EXPECT_FALSE(music.audioPlayer->isPlaying());
    // The first song shows the hint for a second, then the start as mm:ss.
    EXPECT_EQ(music.sliderMusic->popUpText(), MusicPanel::kHintText);
    pass(1.5);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(MusicPanel::kHintKey));
    music.sliderMusic->setValue(65.0 / 16);
    EXPECT_EQ(music.sliderMusic->popUpText(), "00:04");

    // Every play starts the song at the start slider's point; the cells'
    // rewind at their end stops it.
    music.sliderMusic->setValue(3);
    collage->playAllVideoPlayer();
    EXPECT_TRUE(music.audioPlayer->isPlaying());
    EXPECT_NEAR(music.audioPlayer->currentTime(), 3, 0.05);
    music.sliderUserMusicVolume->setValue(0.25);
    music.sliderUserMusicVolumeChanged();
    EXPECT_FLOAT_EQ(music.audioPlayer->volume(), 0.25f);
    // The 1 s clip reaches its end once its frames are decoded, which a busy
    // machine may delay: step until the cells rewind, within a bound.
    pass(1.5);
    for (int step = 0; step < 50 && collage->isVideoPlaying(); ++step) pass(0.1);
    EXPECT_FALSE(collage->isVideoPlaying());
    EXPECT_FALSE(music.audioPlayer->isPlaying());

    // Removing: no song, the clips get their own sound back, the sliders stay.
    collage->arrayVideoURLs[0]->videoVolume = 0.7;
    music.deleteMusicClick();
    EXPECT_FALSE(music.audioURL);
    EXPECT_FALSE(music.audioPlayer);
    EXPECT_EQ(music.lblSongName->text(), "");
    EXPECT_FALSE(music.btnDeleteMusic->isUserInteractionEnabled());
    EXPECT_FLOAT_EQ(collage->cellPlayback[0].player->volume(), 0.7f);
    EXPECT_DOUBLE_EQ(music.sliderVideoMusicVolume->value(), 0.4);
    collage->playAllVideoPlayer();
    EXPECT_FALSE(music.audioPlayer);
    collage->pauseAllVideoPlayer();
}

TEST_F(VideoCollageMusicTest, StartRangeOfSongsShorterThanTheCollageAndOfSongsFromTheSongScreens) {
    auto collage = openWithClip();
    ASSERT_TRUE(collage);
    auto& music = *collage->music;
    // Shorter than collage + 1 s: the whole song, never below 0.
    pickFromLibrary(music, librarySong(1.5));
    EXPECT_NEAR(music.sliderMusic->maximumValue(), 1.5, 0.1);
    EXPECT_EQ(music.lblEndTime->text(), "00:01");

    // A song from the song screens: clips muted, song at 1, the start row
    // hidden and the song starting at 0.
    music.sliderMusic->setValue(1);
    music.sliderUserMusicVolume->setValue(0.3);
    music.songPickedwith(catalogueSong(), "Sunny Steps");
    EXPECT_TRUE(music.viewMusicSlider->isHidden());
    EXPECT_DOUBLE_EQ(music.sliderMusic->value(), 0);
    EXPECT_DOUBLE_EQ(music.sliderVideoMusicVolume->value(), 0);
    EXPECT_FLOAT_EQ(collage->cellPlayback[0].player->volume(), 0);
    EXPECT_DOUBLE_EQ(music.sliderUserMusicVolume->value(), 1);
    EXPECT_EQ(music.audioName, "Sunny Steps");
    EXPECT_EQ(music.lblSongName->text(), "");  // untitled file: the name is kept, not shown

    // A library song only in the cloud says so; the song in use stays.
    auto before = music.audioURL;
    pickFromLibrary(music, fs::path());
    EXPECT_EQ(ui::Toast::text(), "Cloud music not supported.");
    EXPECT_EQ(music.audioURL, before);
    EXPECT_DOUBLE_EQ(music.sliderUserMusicVolume->value(), 1);
    collage->pauseAllVideoPlayer();
}

TEST_F(VideoCollageMusicTest, SaveHandsTheSongOnAndTheDraftGivesItBack) {
    auto collage = openWithClip();
    ASSERT_TRUE(collage);
    auto& music = *collage->music;
    auto file = librarySong(10);
    pickFromLibrary(music, file, "9001");
    music.sliderMusic->setValue(2.5);
    music.sliderUserMusicVolume->setValue(0.6);
    music.sliderVideoMusicVolume->setValue(0.2);
    collage->saveClick();
    pass(0.5);
    auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    ASSERT_TRUE(share);
    ASSERT_TRUE(share->audioURL);
    EXPECT_EQ(*share->audioURL, file);
    EXPECT_DOUBLE_EQ(share->audioStartTime, 2.5);
    EXPECT_DOUBLE_EQ(share->userAddedMusicVolume, 0.6);
    EXPECT_DOUBLE_EQ(share->videoVolume, 0.2);

    auto draft = storedDraft();
    ASSERT_TRUE(draft && draft->draftCollage);
    const auto& record = *draft->draftCollage;
    ASSERT_TRUE(record.audioURL);
    EXPECT_EQ(*record.audioURL, file);
    ASSERT_TRUE(record.audioItem);
    EXPECT_EQ(record.audioItem->persistentID, 9001u);
    EXPECT_NEAR(record.startTime, 2.5, 1e-9);
    EXPECT_NEAR(record.musicVolume, 0.6, 1e-6);
    nav_->popViewController(false);
    pass(0.5);
    nav_->popViewController(false);
    pass(0.5);

    auto reopened = openDraft(draft);
    ASSERT_TRUE(reopened && reopened->isLoaded() && reopened->music);
    auto& again = *reopened->music;
    ASSERT_TRUE(again.audioURL);
    EXPECT_EQ(*again.audioURL, file);
    EXPECT_NEAR(again.sliderMusic->value(), 2.5, 1e-9);
    EXPECT_NEAR(again.sliderUserMusicVolume->value(), 0.6, 1e-6);
    EXPECT_EQ(again.lblSongName->text(), "Library Tone");
    // Saved again, the library item keeps its number.
    ASSERT_TRUE(reopened->collageRecord()->audioItem);
    EXPECT_EQ(reopened->collageRecord()->audioItem->persistentID, 9001u);
}

TEST_F(VideoCollageMusicTest, ADraftWithoutASongOrWithAGoneSongFileOpensWithoutMusic) {
    auto collage = openWithClip();
    ASSERT_TRUE(collage);
    auto gone = librarySong(4);
    struct Case {
        const char* what;
        bool removeSong, deleteFile;
    };
    for (const auto& c : {Case{"song removed before saving", true, false}, Case{"song file gone", false, true}}) {
        SCOPED_TRACE(c.what);
        if (c.removeSong) collage->music->deleteMusicClick();
        else pickFromLibrary(*collage->music, gone);
        auto record = collage->collageRecord();
        EXPECT_EQ(record->audioURL.has_value(), !c.removeSong);
        auto draft = std::make_shared<Draft>();
        draft->draftType = Draft::kTypeGridCollage;
        draft->draftCollage = record;
        if (c.deleteFile) fs::remove(gone);
        testsupport::LogCapture log;
        auto reopened = openDraft(draft);
        ASSERT_TRUE(reopened && reopened->isLoaded() && reopened->music);
        EXPECT_FALSE(reopened->music->audioURL);
        EXPECT_EQ(reopened->music->lblSongName->text(), "");
        EXPECT_FALSE(reopened->music->btnDeleteMusic->isUserInteractionEnabled());
        EXPECT_EQ(log.contains("music file is gone"), c.deleteFile);
        reopened->saveClick();
        pass(0.5);
        auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
        ASSERT_TRUE(share);
        EXPECT_FALSE(share->audioURL);
        EXPECT_DOUBLE_EQ(share->videoVolume, 1);
        nav_->popViewController(false);
        pass(0.5);
        nav_->popViewController(false);
        pass(0.5);
    }
}

}  // namespace
}  // namespace velta::videocollagetest
