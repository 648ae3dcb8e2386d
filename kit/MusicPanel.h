#pragma once
// One song under a movie: the music panel of the video editor, the add-music
// tool, the video collage and the slideshow, each with its own policy
// (MusicPanelPolicy, kit/MusicPanelRules.h). The panel shows the song's title, the start-point
// row (start label, slider, end label), the buttons for the song screens,
// the device library, the volume panel and removing the music, and Done
// and Cancel; the volume panel holds the music and clip-sound sliders.
//
// Rules:
// - Without music the song name, the start row and the volume and delete
//   buttons take no touches and are drawn at 0.2, the labels empty.
// - With music the start slider runs from 0 to (song - project - 1 s) when
//   that is above 0, else over the whole song; the end label shows the
//   maximum as "%02d:%02d" (MusicPanelRules::musicStartRange).
// - Music the song screens stored in Documents (catalogue songs,
//   recordings) always starts at 0: the start row is hidden. The editor
//   keeps the row for top-songs previews (Documents/MUSIC/TRENDING), the
//   others hide it for everything in Documents.
// - Taking music sets the music to 1 and, as the policy says, silences the
//   clips' sound (slider 0); deleting it gives the clips their own sound
//   back while the clip slider keeps its place.
// - The music plays with the preview, from (preview seconds + start
//   point); the editor and the collage loop it, the others play it once.
// - While "InstructionMusicSlider" is NO the start slider's pop-up says
//   "Set music starting point." for 1 s after music is taken, then the
//   flag becomes YES and the pop-up shows the start point.
//
// The screen that holds the panel answers MusicPanelHost: its length, where
// its preview is (0 when every play starts the song at the start point),
// its clips' sound (a screen without clip sound ignores it), and a restart
// of its preview. It builds the panel into its OptionPanels, shows
// viewMusic over its menu, and calls playMusicAddedbyUser,
// pauseMusicAddedbyUser and stopMusicAddedbyUser as its preview plays,
// pauses and rewinds.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/MusicPanelRules.h"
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
class MusicPanelHost {
public:
    virtual ~MusicPanelHost() = default;
    // The screen that pushes the song screens and presents the library.
    virtual ui::ViewController* musicScreen() = 0;
    // The project's length and the preview's position, in seconds.
    virtual double musicProjectSeconds() = 0;
    virtual double musicPreviewSeconds() = 0;
    virtual bool isPreviewPlaying() = 0;
    virtual void pausePreview() = 0;
    // The clips' own sound (0 silent, 1 full).
    virtual void setClipVolume(double volume) = 0;
    // The clips' own sound once the music is removed.
    virtual void restoreClipVolume() { setClipVolume(1.0); }
    // The start point or the song changed: the preview starts again from
    // the beginning.
    virtual void restartPreviewForMusic() = 0;
    // Done or Cancel on the music panel.
    virtual void musicPanelClosed() {}
};

// A host holding its screen weakly, for screens whose project lasts
// getTotalVideoDurationInSecond() and whose every play starts the song at
// its chosen start.
template <class Screen>
class ScreenMusicHost : public MusicPanelHost {
public:
    explicit ScreenMusicHost(std::weak_ptr<Screen> screen) : screen_(std::move(screen)) {}

    ui::ViewController* musicScreen() override { return screen_.lock().get(); }
    double musicProjectSeconds() override {
        auto screen = screen_.lock();
        return screen ? screen->getTotalVideoDurationInSecond() : 0;
    }
    double musicPreviewSeconds() override { return 0; }

protected:
    std::weak_ptr<Screen> screen_;
};

class MusicPanel : public SongPickerDelegate,
                        public ui::MediaPickerControllerDelegate,
                        public ui::ValueTrackingSliderDataSource,
                        public std::enable_shared_from_this<MusicPanel> {
public:
    static constexpr double kPanelHeight = 200;
    static constexpr double kHintSeconds = 1.0;
    static constexpr const char* kHintKey = MusicPanelRules::kHintKey;
    static constexpr const char* kHintText = MusicPanelRules::kHintText;

    static std::shared_ptr<MusicPanel> create(std::weak_ptr<MusicPanelHost> host, MusicPanelPolicy policy);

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
    // The preview was stopped and rewound: the next play starts the song again.
    void stopMusicAddedbyUser();
    // The song's media-library item as a draft keeps it, if it has one.
    std::optional<foundation::ArchiveMediaItem> draftMediaItem() const;
    // Stops and drops the player (the music is about to change).
    void dropPlayer();
    static double getAudioTimeFromURL(const std::filesystem::path& url);
    // The file's "title" metadata, else `fallback`.
    static std::string getAudioTitleFromURL(const std::filesystem::path& url, const std::string& fallback);


    // Answers
    void mediaPicker(ui::MediaPickerController& picker, const std::vector<sys::MusicItem>& items) override;
    void mediaPickerDidCancel(ui::MediaPickerController& picker) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

    const MusicPanelPolicy& policy() const { return options_; }
    OptionPanels* panels() const { return panels_; }

private:
    MusicPanel(std::weak_ptr<MusicPanelHost> host, MusicPanelPolicy options)
        : host_(std::move(host)), options_(options) {}
    void takeMusic(const std::filesystem::path& url, const std::string& name, bool muteClips);
    void showStartHint();
    void buildButtons(double width);
    void buildVolumePanel(double width);
    void onTap(const ui::ButtonPtr& button, void (MusicPanel::*action)());

    std::weak_ptr<MusicPanelHost> host_;
    MusicPanelPolicy options_;
    OptionPanels* panels_ = nullptr;
    std::shared_ptr<foundation::Timer> hintTimer_;
};

}  // namespace velta
