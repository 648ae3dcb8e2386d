// The video collage's music: the shared music panel (kit/MusicPanel) with
// the collage's policy. A song comes from the device library or the song
// screens; it plays with the cells under the play/pause button, looping,
// from the start slider's point at every play; it goes to the share
// screen's export with its start and the two volumes, and to the draft.
//
// While a song is set, the panel's clip slider is the sound of every clip
// in the preview and in the export; without one each cell has its own.
// A draft whose song file is gone opens without music (logged).

#include <algorithm>
#include <cmath>

#include "editors/videocollage/VideoCollageViewController.h"
#include "kit/MusicPanel.h"
#include "model/Collage.h"
#include "platform/foundation/Log.h"
#include "share/ShareViewController.h"

namespace velta {

// What the music panel asks of the collage screen.
class VideoCollageMusicHost : public ScreenMusicHost<VideoCollageViewController> {
public:
    using ScreenMusicHost::ScreenMusicHost;

    bool isPreviewPlaying() override {
        auto screen = screen_.lock();
        return screen && screen->isVideoPlaying();
    }
    void pausePreview() override {
        if (auto screen = screen_.lock()) screen->pauseAllVideoPlayer();
    }
    void setClipVolume(double volume) override {
        auto screen = screen_.lock();
        if (!screen) return;
        float level = float(std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0);
        for (auto& place : screen->cellPlayback)
            if (place.player) place.player->setVolume(level);
    }
    void restoreClipVolume() override {
        auto screen = screen_.lock();
        if (!screen) return;
        for (size_t i = 0; i < screen->cellPlayback.size() && i < screen->arrayVideoURLs.size(); ++i)
            if (const auto& player = screen->cellPlayback[i].player)
                player->setVolume(float(screen->arrayVideoURLs[i]->videoVolume));
    }
    void restartPreviewForMusic() override {
        auto screen = screen_.lock();
        if (!screen) return;
        screen->pauseAllVideoPlayer();
        screen->resetAllVideoPlayer();
        screen->playAllVideoPlayer();
    }
    void musicPanelClosed() override {
        if (auto screen = screen_.lock()) screen->hideMusic();
    }
};

// Once the cells are loaded: the panel, parked, and the draft's song.
void VideoCollageViewController::setupMusic() {
    if (!music) {
        musicHost_ = std::make_shared<VideoCollageMusicHost>(self());
        music = MusicPanel::create(musicHost_, MusicPanelPolicy::videoCollage());
        music->build(panels_, view()->bounds().width());
        music->viewMusicSetup();
    }
    music->manageMusicOption();
    if (!draft || !draft->draftCollage || !draft->draftCollage->audioURL) return;
    const auto& saved = *draft->draftCollage;
    auto finite = [](double value, double otherwise) { return std::isfinite(value) ? value : otherwise; };
    music->takeDraftMusic(*saved.audioURL, saved.audioItem, finite(saved.startTime, 0),
                          music->sliderVideoMusicVolume->value(), finite(saved.musicVolume, 1));
}

void VideoCollageViewController::showMusic() {
    if (!music) return;
    music->manageMusicOption();  // the collage's length may have changed (trim, change)
    panels_.show(music->viewMusic, viewBottom, kPanelAnimation);
}

void VideoCollageViewController::hideMusic() {
    if (!music) return;
    if (panels_.isShown(music->viewMusicVolume)) panels_.park(music->viewMusicVolume);
    panels_.hide(viewBottom, music->viewMusic, kPanelAnimation);
}

void VideoCollageViewController::applyMusicClipVolume() {
    if (music && music->audioURL) musicHost_->setClipVolume(music->sliderVideoMusicVolume->value());
}

void VideoCollageViewController::handMusicTo(ShareViewController& share) const {
    bool song = music && music->audioURL;
    share.audioURL = song ? music->audioURL : std::nullopt;
    share.audioStartTime = song ? music->sliderMusic->value() : 0;
    share.userAddedMusicVolume = song ? music->sliderUserMusicVolume->value() : 1;
    share.videoVolume = song ? music->sliderVideoMusicVolume->value() : 1;
}

void VideoCollageViewController::putMusicIn(Collage& collage) const {
    if (!music || !music->audioURL) return;
    collage.audioURL = music->audioURL;
    collage.audioItem = music->draftMediaItem();
    collage.startTime = music->sliderMusic->value();
    collage.musicVolume = music->sliderUserMusicVolume->value();
}

}  // namespace velta
