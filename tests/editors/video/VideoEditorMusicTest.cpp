// The video editor's music panel and voice recording driven as a person
// would: "Music" in the menu, songs from the song screens' folders and the
// library, the music kept in step with the preview, the draft written and
// reopened with its music, what Save hands on, and a voice recorded over
// the preview from a sound file standing in for the microphone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "editors/video/VideoEditorViewController.h"
#include "model/DraftArchive.h"
#include "model/VideoEditor.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/Toast.h"
#include "tests/editors/video/VideoScreenFixture.h"
#include "tests/support/SoundFiles.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// Runs the editor's music panel and voice recorder on a three-second clip with real sound files.
// open() starts the editor on the clip or on a draft, song() writes tone files where the tests
// need them, and a recording reads the file named in VELTA_MICROPHONE_SOURCE, which is set before
// the countdown begins. A chosen or recorded sound ends up in editor->music, which the tests
// compare with the player's volume, the share screen and the draft. A finished recording arrives
// there through the event loop, so the tests wait for audioURL after stopping.
class VideoEditorMusicTest : public videotest::VideoScreenTest {
protected:
    void SetUp() override {
        VideoScreenTest::SetUp();
        // The session is shared by the whole process, so what an earlier test left in it is
        // cleared first.
        media::AudioSession::sharedInstance().reset();
        clip_ = movie("clip", 3);
    }
    void TearDown() override {
        // The environment outlives the test, and a later one would otherwise record from this
        // test's file. Unsetting a variable that was never set does no harm.
        unsetenv("VELTA_MICROPHONE_SOURCE");
        VideoScreenTest::TearDown();
    }
    std::shared_ptr<VideoEditorViewController> open(std::shared_ptr<Draft> draft = nullptr,
                                                    std::optional<fs::path> advance = std::nullopt) {
        auto editor = std::dynamic_pointer_cast<VideoEditorViewController>(
            ui::ScreenFactory::instantiate("Video", "VideoEditorViewController"));
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        if (draft)
            editor->setDraft(draft);
        else
            editor->setArrayVideo({clip_}, 0);
        // A song given at entry is set before the push, together with its name, so the screen
        // finds both when it comes up.
        if (advance) {
            editor->advanceAudioURL = advance;
            editor->advanceAudioName = "Given";
        }
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        // The tests read the player's volume and rate straight after opening, so the editor is
        // handed out only once its player is ready.
        waitForPlayer(editor->videoPlayer);
        return editor;
    }
    fs::path song(const fs::path& path, double seconds, const std::string& title = "") {
        fs::create_directories(path.parent_path());
        std::string error;
        EXPECT_TRUE(testsupport::writeToneFile(path, seconds, title, &error)) << error;
        return path;
    }
    // This file carries no title, so the panel has to show the name passed along with it. Its
    // place under MUSIC marks it as a catalogue song.
    fs::path catalogueSong() { return song(container().documents() / "MUSIC" / "Happy_Sunny_Steps.m4a", 6); }
    // Ten seconds is longer than the three-second project, which leaves a range of start positions
    // to choose from.
    fs::path librarySong() { return song(tempDir_.path() / "Music" / "library.m4a", 10, "Library Tone"); }
    void openMusicPanel(VideoEditorViewController& editor) {
        editor.tapOnBar(2);
        for (size_t i = 0; i < editor.arrayEditFeatures.size(); ++i)
            if (editor.arrayEditFeatures[i]->strEditFeatureTitle == std::optional<std::string>("Music"))
                editor.showOptionsForFeatureAtIndexPath(i);
        driver_->advance(1);
    }
    // Starts a recording from the recording panel and runs the 3-2-1 countdown.
    std::vector<std::string> countDown(VideoEditorViewController& editor) {
        // RecordClick() only opens the panel; recordingStartStop() begins the countdown. The label
        // is read after each of four seconds, giving "3", "2", "1" and then an empty text, by
        // which time the recorder is running if the microphone works.
        editor.RecordClick();
        driver_->advance(1);
        EXPECT_TRUE(editor.isPanelShown(editor.viewRecord));
        editor.recordingStartStop();
        std::vector<std::string> shown;
        for (int tick = 0; tick < 4; ++tick) {
            driver_->advance(1);
            shown.push_back(editor.lblCountdown->text());
        }
        return shown;
    }
    // An editor on the 3 s clip recording over its preview, the microphone
    // a 20 s sound file.
    std::shared_ptr<VideoEditorViewController> recordingEditor() {
        // Twenty seconds outlasts the clip, so the sound never runs out before the preview does.
        auto source = song(tempDir_.path() / "microphone.m4a", 20);
        setenv("VELTA_MICROPHONE_SOURCE", source.c_str(), 1);
        auto editor = open();
        if (!editor) return nullptr;
        openMusicPanel(*editor);
        countDown(*editor);
        EXPECT_TRUE(editor->recorder && editor->recorder->isRecording());
        // Null tells the test that no recording is running; the failure itself is already recorded
        // above.
        return editor->recorder && editor->recorder->isRecording() ? editor : nullptr;
    }

    fs::path clip_;
};

TEST_F(VideoEditorMusicTest, MusicFromTheMenuSilencesTheClipsAndLoopsWithThePreview) {
    auto editor = open();
    ASSERT_TRUE(editor);
    openMusicPanel(*editor);
    auto& music = *editor->music;
    ASSERT_TRUE(editor->isPanelShown(music.viewMusic));
    // With no music chosen there is nothing to delete, so the button does not react.
    EXPECT_FALSE(music.btnDeleteMusic->isUserInteractionEnabled());

    // A library song of 10 s under the 3 s project: start 0..6 s, the row shown.
    auto picker = std::make_shared<ui::MediaPickerController>();
    music.mediaPicker(*picker, {sys::MusicItem{"", "Library Tone", 10, librarySong()}});
    EXPECT_FALSE(music.viewMusicSlider->isHidden());
    // Started at 6, the song covers the three-second project from 6 to 9 and still has a second
    // left of its ten.
    EXPECT_NEAR(music.sliderMusic->maximumValue(), 6, 0.1);
    EXPECT_EQ(music.lblEndTime->text(), "00:06");
    EXPECT_EQ(music.lblSongName->text(), "Library Tone");
    // Choosing a song turns the clips' own sound down to 0 and leaves the song at full volume.
    EXPECT_FLOAT_EQ(editor->videoPlayer->volume(), 0);
    EXPECT_DOUBLE_EQ(music.sliderUserMusicVolume->value(), 1);

    editor->playVideoClick();
    driver_->advance(0.5);
    ASSERT_TRUE(music.audioPlayer);
    EXPECT_TRUE(music.audioPlayer->isPlaying());
    // A negative loop count repeats the song until it is stopped, so a short song can cover a
    // longer project.
    EXPECT_EQ(music.audioPlayer->numberOfLoops(), -1);
    editor->pauseVideo();
    EXPECT_FALSE(music.audioPlayer->isPlaying());

    // A catalogue song hides the row and starts at 0; a top-songs preview keeps it.
    music.sliderMusic->setValue(3);
    music.songPickedwith(catalogueSong(), "Sunny Steps");
    EXPECT_TRUE(music.viewMusicSlider->isHidden());
    EXPECT_DOUBLE_EQ(music.sliderMusic->value(), 0);
    EXPECT_EQ(music.lblSongName->text(), "Sunny Steps");  // untitled file: the name it came with
    // The call and the length are the same as for the catalogue song; the TRENDING folder in the
    // path is what keeps the row visible.
    music.songPickedwith(song(container().documents() / "MUSIC" / "TRENDING" / "12.m4a", 6), "Top");
    EXPECT_FALSE(music.viewMusicSlider->isHidden());

    music.sliderVideoMusicVolume->setValue(0.6);
    music.sliderVideoMusicVolumeChanged();
    music.deleteMusicClick();
    // Deleting the song brings the clips back at full volume, while the slider keeps the 0.6
    // chosen before.
    EXPECT_FLOAT_EQ(editor->videoPlayer->volume(), 1.0f);
    EXPECT_DOUBLE_EQ(music.sliderVideoMusicVolume->value(), 0.6);

    driver_->tap(music.btnDoneMusic);
    driver_->advance(1);
    EXPECT_FALSE(editor->isPanelShown(music.viewMusic));
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
}

TEST_F(VideoEditorMusicTest, SaveHandsTheMusicAndTheDraftKeepsIt) {
    auto editor = open();
    ASSERT_TRUE(editor);
    auto file = librarySong();
    auto& music = *editor->music;
    music.mediaPicker(*std::make_shared<ui::MediaPickerController>(), {sys::MusicItem{"", "L", 10, file}});
    // The sliders are set without their change handlers, so Save has to read their current values.
    // The three numbers differ, so a mix-up between them would show on the share screen.
    music.sliderMusic->setValue(2);
    music.sliderUserMusicVolume->setValue(0.7);
    music.sliderVideoMusicVolume->setValue(0.2);
    editor->saveClick();
    driver_->advance(1);
    auto share = pushedShare();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->audioURL, file);
    EXPECT_DOUBLE_EQ(share->audioStartTime, 2);
    EXPECT_DOUBLE_EQ(share->videoVolume, 0.2);
    EXPECT_DOUBLE_EQ(share->userAddedMusicVolume, 0.7);
    nav_->popViewController(false);
    driver_->advance(1);

    ASSERT_TRUE(editor->saveCurrentState());
    auto drafts = DraftArchive::loadDrafts();
    ASSERT_TRUE(drafts && drafts->size() == 1u);
    auto saved = drafts->front();
    ASSERT_TRUE(saved->draftVideo);
    EXPECT_EQ(saved->draftVideo->audioURL, file);
    // The song came from the library picker, so the draft keeps its item as well as its file.
    EXPECT_TRUE(saved->draftVideo->audioItem);
    EXPECT_DOUBLE_EQ(saved->draftVideo->startTime, 2);

    auto reopened = open(saved);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->music->audioURL, file);
    EXPECT_NEAR(reopened->music->sliderMusic->value(), 2, 1e-6);
    // The draft keeps values as single-precision numbers.
    EXPECT_NEAR(reopened->music->sliderUserMusicVolume->value(), 0.7, 1e-6);
    EXPECT_NEAR(reopened->music->sliderVideoMusicVolume->value(), 0.2, 1e-6);
    // The stored clip volume must reach the player too, not just the slider.
    EXPECT_FLOAT_EQ(reopened->videoPlayer->volume(), 0.2f);
    nav_->popToRootViewController(false);
    driver_->advance(1);

    // The song is gone: the project opens without music.
    fs::remove(file);
    auto without = open(saved);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->music->audioURL);
    EXPECT_FLOAT_EQ(without->videoPlayer->volume(), 1.0f);
}

TEST_F(VideoEditorMusicTest, ASongGivenAtEntryIsTakenWithoutTheHint) {
    // False means that the hint has not been shown yet, so a first song picked by hand could still
    // bring it up.
    foundation::UserDefaults::standard().setBool(MusicPanel::kHintKey, false);
    auto file = librarySong();
    auto editor = open(nullptr, file);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->music->audioURL, file);
    EXPECT_FALSE(editor->music->sliderMusic->isPopUpVisible());
    EXPECT_FLOAT_EQ(editor->videoPlayer->volume(), 0);
    // The flag stays false, so a song given at entry does not use up the hint.
    EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey(MusicPanel::kHintKey));
}

TEST_F(VideoEditorMusicTest, TheNewBadgeShowsForAnUpdatedAppUntilTheTopSongsWereSeen) {
    // The badge needs both conditions: more than one installed version and top songs not yet seen.
    // One version gives no badge, two unseen give it, and two already seen take it away.
    struct Case {
        int versions;
        bool seen, badge;
    };
    for (const auto& c : {Case{1, false, false}, Case{2, false, true}, Case{2, true, false}}) {
        auto& defaults = foundation::UserDefaults::standard();
        foundation::PropertyList::Array versions;
        // Two versions give the list "1.0" and "1.1"; the cases differ only in the list's length.
        for (int v = 0; v < c.versions; ++v) versions.push_back(std::string("1.") + std::to_string(v));
        defaults.setObject("VersionInstalled", versions);
        defaults.setBool("NewTrendingMusic", c.seen);
        // Each case opens a new editor after the defaults are written, so the badge is decided
        // from these values.
        auto editor = open();
        ASSERT_TRUE(editor);
        EXPECT_EQ(!editor->music->lblSubTile->isHidden(), c.badge) << c.versions << c.seen;
        if (c.badge) { EXPECT_EQ(editor->music->lblSubTile->text(), "NEW"); }
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(VideoEditorMusicTest, AVoiceRecordedOverThePreviewBecomesTheMusic) {
    auto source = song(tempDir_.path() / "microphone.m4a", 20);
    setenv("VELTA_MICROPHONE_SOURCE", source.c_str(), 1);
    auto editor = open();
    ASSERT_TRUE(editor);
    openMusicPanel(*editor);
    auto& music = *editor->music;
    // A song is chosen first so that its removal at the start of the recording can be checked.
    music.songPickedwith(catalogueSong(), "Sunny Steps");
    double before = foundation::Date::now().unixTime();
    EXPECT_EQ(countDown(*editor), (std::vector<std::string>{"3", "2", "1", ""}));
    ASSERT_TRUE(editor->recorder);
    EXPECT_TRUE(editor->recorder->isRecording());
    EXPECT_FALSE(music.audioURL) << "the song chosen before is removed";
    EXPECT_NE(editor->videoPlayer->rate(), 0) << "the preview plays while recording";
    driver_->advance(2);
    editor->recordingStartStop();
    // Stopping does not deliver the sound at once; it becomes the music while the loop runs.
    EXPECT_TRUE(loop().runUntil([&] { return music.audioURL.has_value(); }, 30));
    driver_->advance(1);
    ASSERT_TRUE(music.audioURL);
    EXPECT_EQ(music.audioURL->parent_path(), container().documents() / "MUSIC" / "RECORDING");
    EXPECT_EQ(music.audioURL->extension(), ".m4a");
    // The file is named after the time in Unix seconds, so its stem is read as a number and
    // compared with the clock from before the countdown, with a minute's room.
    double stamp = std::strtod(music.audioURL->stem().c_str(), nullptr);
    EXPECT_NEAR(stamp, before, 60);
    EXPECT_EQ(music.audioName, VideoEditorViewController::kRecordingName);
    // Two seconds passed between start and stop; the tolerance covers the encoder's and the
    // clock's rounding.
    EXPECT_NEAR(MusicPanel::getAudioTimeFromURL(*music.audioURL), 2, 0.35);
    EXPECT_TRUE(music.viewMusicSlider->isHidden()) << "a recording starts at its beginning";
    EXPECT_FALSE(editor->isPanelShown(editor->viewRecord));
    EXPECT_FLOAT_EQ(editor->videoPlayer->volume(), 0);
}

TEST_F(VideoEditorMusicTest, ARecordingStopsAtThePreviewsEndAndKeepsWhatWasRecorded) {
    auto editor = recordingEditor();
    ASSERT_TRUE(editor);
    // This pointer keeps the recorder readable whatever the editor does with its own after the
    // stop.
    auto recorder = editor->recorder;
    driver_->advance(5);  // past the 3 s clip's end
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(editor->videoPlayer->rate(), 0) << "the preview rests on the first clip";
    EXPECT_TRUE(editor->btnPlayPause->isUserInteractionEnabled());
    auto& music = *editor->music;
    ASSERT_TRUE(loop().runUntil([&] { return music.audioURL.has_value(); }, 30));
    // The recorder's own file becomes the music; it is not copied elsewhere.
    EXPECT_EQ(music.audioURL, fs::path(recorder->path()));
    // Five seconds passed and the source lasts twenty, but the sound is about three long, because
    // the clip's end stopped it.
    EXPECT_NEAR(MusicPanel::getAudioTimeFromURL(*music.audioURL), 3, 0.5);
}

TEST_F(VideoEditorMusicTest, ARecordTapWhileRecordingStopsTheRecording) {
    auto editor = recordingEditor();
    ASSERT_TRUE(editor);
    auto first = editor->recorder;
    driver_->advance(1);
    editor->doneRecordClick();  // Done only closes the panel
    driver_->advance(1);
    EXPECT_TRUE(first->isRecording());
    // With a recording running, this call ends it and does not start another, even though the
    // panel was closed before.
    editor->RecordClick();
    EXPECT_FALSE(first->isRecording());
    EXPECT_EQ(editor->recorder, first) << "no second recorder over the running one";
    EXPECT_TRUE(loop().runUntil([&] { return editor->music->audioURL.has_value(); }, 30));
    EXPECT_EQ(editor->music->audioURL, fs::path(first->path()));
}

TEST_F(VideoEditorMusicTest, LeavingTheEditorEndsTheCountdownOrTheRecording) {
    auto source = song(tempDir_.path() / "microphone.m4a", 20);
    setenv("VELTA_MICROPHONE_SOURCE", source.c_str(), 1);
    // One second in, the countdown is still running; five seconds in, its four are over and the
    // recording has run for about one, well before the clip's end.
    for (bool duringCountdown : {true, false}) {
        SCOPED_TRACE(duringCountdown ? "during the countdown" : "while recording");
        auto editor = open();
        ASSERT_TRUE(editor);
        openMusicPanel(*editor);
        editor->RecordClick();
        driver_->advance(1);
        editor->recordingStartStop();
        driver_->advance(duringCountdown ? 1 : 5);
        auto recorder = editor->recorder;
        // The recorder already exists during the countdown but is not recording yet.
        ASSERT_TRUE(recorder);
        ASSERT_EQ(recorder->isRecording(), !duringCountdown);
        // Another screen is pushed over the editor, so the editor disappears but stays in the
        // stack and can still be inspected.
        nav_->pushViewController(std::make_shared<ui::ViewController>(), false);
        // Five seconds would be enough for a countdown left running to finish and start a
        // recording, which the next check would catch.
        driver_->advance(5);
        EXPECT_FALSE(recorder->isRecording());
        EXPECT_TRUE(editor->btnPlayPause->isUserInteractionEnabled());
        EXPECT_EQ(editor->lblCountdown->text(), "");
        // A recording that had begun is kept as the music; a countdown that was cut short leaves
        // none.
        if (!duringCountdown) {
            EXPECT_TRUE(loop().runUntil([&] { return editor->music->audioURL.has_value(); }, 30));
            EXPECT_EQ(editor->music->audioURL, fs::path(recorder->path()));
        } else {
            EXPECT_FALSE(editor->music->audioURL) << "no recording starts after leaving";
        }
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(VideoEditorMusicTest, AFailedRecordingKeepsTheEarlierSongAndSaysSo) {
    // The named file is never created, so the recorder has nothing to read from when the countdown
    // ends.
    setenv("VELTA_MICROPHONE_SOURCE", (tempDir_.path() / "no-such-microphone.m4a").c_str(), 1);
    auto editor = open();
    ASSERT_TRUE(editor);
    openMusicPanel(*editor);
    auto& music = *editor->music;
    auto file = catalogueSong();
    music.songPickedwith(file, "Sunny Steps");
    countDown(*editor);
    driver_->advance(0.5);
    // Unlike a recording that starts, a failed one must leave the earlier song, its name and the
    // silenced clips as they were.
    EXPECT_EQ(music.audioURL, file);
    EXPECT_EQ(music.audioName, "Sunny Steps");
    EXPECT_FLOAT_EQ(editor->videoPlayer->volume(), 0);
    EXPECT_EQ(ui::Toast::text(), VideoEditorViewController::kRecordingFailedText);
    EXPECT_TRUE(editor->btnPlayPause->isUserInteractionEnabled()) << "the preview is usable again";
    std::error_code ec;
    // The folder has to exist and be empty: with an error code passed, is_empty returns false for
    // a missing folder. No partial file may stay behind.
    EXPECT_TRUE(fs::is_empty(container().documents() / "MUSIC" / "RECORDING", ec));
}

}  // namespace
}  // namespace velta
