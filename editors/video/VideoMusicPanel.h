#pragma once
// One music track under a video: the music panel of the video editor and of
// the add-music tool. The panel shows the song's title, the start-point
// row (start label, slider, end label), the buttons for the song screens,
// the device library, the volume panel and removing the music, and Done
// and Cancel; the volume panel holds the music and clip-sound sliders.
//
// Rules:
// - Without music the song name, the start row and the volume and delete
//   buttons take no touches and are drawn at 0.2, the labels empty.
// - With music the start slider runs from 0 to (song - project - 1 s) when
//   that is above 0, else over the whole song; the end label shows the
//   maximum as "%02d:%02d" (musicStartRange).
// - Music the song screens stored in Documents (catalogue songs,
//   recordings) always starts at 0: the start row is hidden. The editor
//   keeps the row for top-songs previews (Documents/MUSIC/TRENDING), the
//   tool hides it for everything in Documents (Options::startRowForTopSongs).
// - Taking music silences the clips' sound (slider 0) and sets the music to
//   1; deleting it gives the clips their full sound back (1.0) while the
//   clip slider keeps its place.
// - The music plays with the preview, from (preview seconds + start
//   point); the editor loops it, the tool plays it once.
// - While "InstructionMusicSlider" is NO the start slider's pop-up says
//   "Set music starting point." for 1 s after music is taken, then the
//   flag becomes YES and the pop-up shows the start point.
//
// The screen that holds the panel answers VideoMusicPanelHost.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/OptionPanels.h"
#include "kit/SongPickerDelegate.h"
#include "platform/foundation/ArchiveValue.h"
#include "platform/media/AudioPlayer.h"
#include "platform/system/MusicItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MediaPickerControllerDelegate.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"

namespace velta {

// What the panel asks of the screen it sits on.
class VideoMusicPanelHost {
public:
    virtual ~VideoMusicPanelHost() = default;
    // The screen that pushes the song screens and presents the library.
    virtual ui::ViewController* musicScreen() = 0;
    // The project's length and the preview's position, in seconds.
    virtual double musicProjectSeconds() = 0;
    virtual double musicPreviewSeconds() = 0;
    virtual bool isPreviewPlaying() = 0;
    virtual void pausePreview() = 0;
    // The clips' own sound (0 silent, 1 full).
    virtual void setClipVolume(double volume) = 0;
    // The start point changed: the preview starts again from the beginning.
    virtual void restartPreviewForMusic() = 0;
    // Done or Cancel on the music panel.
    virtual void musicPanelClosed() {}
};

class VideoMusicPanel : public SongPickerDelegate,
                        public ui::MediaPickerControllerDelegate,
                        public ui::ValueTrackingSliderDataSource,
                        public std::enable_shared_from_this<VideoMusicPanel> {
public:
    static constexpr double kPanelHeight = 200;
    static constexpr double kHintSeconds = 1.0;
    static constexpr const char* kHintKey = "InstructionMusicSlider";
    static constexpr const char* kHintText = "Set music starting point.";

    struct Options {
        bool loopsMusic = false;           // the editor loops, the tool plays once
        bool startRowForTopSongs = false;  // keep the start row for Documents/MUSIC/TRENDING
        bool recordButton = false;         // the editor records a voice
        bool doneAndCancel = true;         // the tool's panel stays up
        bool nameWhenUntitled = true;      // an untitled file shows the name it came with
    };

    static std::shared_ptr<VideoMusicPanel> create(std::weak_ptr<VideoMusicPanelHost> host, Options options);

    // Builds both panels in `panels` (parked) on a root `width` wide.
    void build(OptionPanels& panels, double width);
    // viewMusicSetup: fonts, borders, the sliders' pop-up source and defaults.
    void viewMusicSetup();

    // ---- State
    std::optional<std::filesystem::path> audioURL;
    std::string audioName;
    std::optional<sys::MusicItem> audioItem;
    std::optional<foundation::ArchiveMediaItem> archivedItem;  // from a draft, kept for the next one
    std::shared_ptr<media::AudioPlayer> audioPlayer;

    // ---- Views
    ui::ViewPtr viewMusic, viewMusicVolume, viewMusicSlider, musicStackVw;
    ui::ButtonPtr btnSongList, btnMusic, btnVolumeMusic, btnDeleteMusic, btnRecord;
    ui::ButtonPtr btnDoneMusic, btnCancelMusic, btnDoneMusicVolume;
    ui::LabelPtr lblTracks, lblLibrary, lblvolume, lblDelete, lblRecord, lblSongName, lblStartTime, lblEndTime;
    ui::LabelPtr lblUserMusicVolume, lblVideoMusicVolume, lblSubTile;
    std::shared_ptr<ui::ValueTrackingSlider> sliderMusic, sliderUserMusicVolume, sliderVideoMusicVolume;

    // The music and its slider values, to put back after a failed recording.
    struct MusicState {
        std::optional<std::filesystem::path> audioURL;
        std::string audioName;
        std::optional<sys::MusicItem> audioItem;
        std::optional<foundation::ArchiveMediaItem> archivedItem;
        double start = 0, musicVolume = 1, clipVolume = 1;
    };
    MusicState currentState() const;
    void restoreState(const MusicState& state);
    // Music reopened from a draft; false (nothing taken) when its file is gone.
    bool takeDraftMusic(const std::filesystem::path& url, std::optional<foundation::ArchiveMediaItem> item,
                        double start, double clipVolume, double musicVolume);

    // ---- Operations
    void manageMusicOption();
    void showSongPickerController();
    void showMediaPickerController();
    void songPickedwith(const std::filesystem::path& url, const std::string& name) override;
    // A song given when the screen opened: taken without the start-point hint.
    void takeSongWithoutHint(const std::filesystem::path& url, const std::string& name);
    void deleteMusicClick();
    void volumeMusicClick();
    void doneMusicVoulmeClick();
    void sliderUserMusicStartChanged();
    void sliderUserMusicVolumeChanged();
    void sliderVideoMusicVolumeChanged();
    void playMusicAddedbyUser();
    void pauseMusicAddedbyUser();
    // Stops and drops the player (the music is about to change).
    void dropPlayer();
    static double getAudioTimeFromURL(const std::filesystem::path& url);
    // The file's "title" metadata, else `fallback`.
    static std::string getAudioTitleFromURL(const std::filesystem::path& url, const std::string& fallback);

    // The start slider's maximum for a song under a project.
    static double musicStartRange(double songSeconds, double projectSeconds);
    // "%02d:%02d": whole minutes, then the remaining whole seconds.
    static std::string minutesSeconds(double seconds);
    // Whether music at `url` always starts at 0 (its start row is hidden).
    static bool startsAtBeginning(const std::filesystem::path& url, const std::filesystem::path& documents,
                                  bool startRowForTopSongs);

    // Answers
    void mediaPicker(ui::MediaPickerController& picker, const std::vector<sys::MusicItem>& items) override;
    void mediaPickerDidCancel(ui::MediaPickerController& picker) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

    const Options& options() const { return options_; }
    OptionPanels* panels() const { return panels_; }

private:
    VideoMusicPanel(std::weak_ptr<VideoMusicPanelHost> host, Options options)
        : host_(std::move(host)), options_(options) {}
    void takeMusic(const std::filesystem::path& url, const std::string& name);
    void showStartHint();
    void buildButtons(double width);
    void buildVolumePanel(double width);
    void onTap(const ui::ButtonPtr& button, void (VideoMusicPanel::*action)());

    std::weak_ptr<VideoMusicPanelHost> host_;
    Options options_;
    OptionPanels* panels_ = nullptr;
    std::shared_ptr<foundation::Timer> hintTimer_;
};

}  // namespace velta
