// The video editor's music: the music panel (shared with the add-music
// tool) opened from the menu's "Music", the song given at entry, the
// music kept in step with the preview, and the music in drafts and in
// what Save hands on.

#include <cmath>

#include "editors/video/VideoEditorViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"

namespace velta {

void VideoEditorViewController::buildMusicPanels() {
    music = MusicPanel::create(std::static_pointer_cast<MusicPanelHost>(self()), MusicPanelPolicy::videoEditor());
    music->build(panels_, view()->bounds().width());
    onTap(music->btnRecord, &VideoEditorViewController::RecordClick);
    buildRecordPanel();
}

// Once while the editor loads, after the clips are in place.
void VideoEditorViewController::viewMusicSetup() {
    music->viewMusicSetup();
    for (const auto& panel : {music->viewMusic, music->viewMusicVolume, viewRecord}) parkPanel(panel);
    viewRecordStartStop->setBorderColor(graphics::Color::whiteColor());
    viewRecordStartStop->setBorderWidth(2);
    viewRecordStartStop->setCornerRadius(29);
    btnRecordStartStop->setCornerRadius(24);
    if (draft && draft->draftVideo && draft->draftVideo->audioURL) {
        const auto& saved = *draft->draftVideo;
        music->takeDraftMusic(*saved.audioURL, saved.audioItem, saved.startTime, saved.videoVolume, saved.musicVolume);
    }
    if (advanceAudioURL) music->takeSongWithoutHint(*advanceAudioURL, advanceAudioName.value_or(""));
    auto& defaults = foundation::UserDefaults::standard();
    auto versions = defaults.arrayForKey("VersionInstalled");
    bool badge = versions && versions->size() > 1 && !defaults.boolForKey("NewTrendingMusic");
    music->lblSubTile->setHidden(!badge);
    if (badge) {
        music->lblSubTile->setText("NEW");
        music->lblSubTile->setFont(graphics::Font("CircularStd-Bold", 8));
    }
}

void VideoEditorViewController::showMusicOption() {
    music->manageMusicOption();
    showOptionViewWithAnimation(music->viewMusic, viewBottom);
}

void VideoEditorViewController::doneMusicClick() {
    setControlHidden(false);
    changeTitleTo("Edit");
    hideOptionViewWithAnimation(viewBottom, music->viewMusic);
}

double VideoEditorViewController::musicPreviewSeconds() {
    double seconds = collectionVwSeekBar->contentOffset().x / kPointsPerSecond;
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

void VideoEditorViewController::setClipVolume(double volume) {
    clipVolume_ = std::isfinite(volume) ? volume : 1;
    if (videoPlayer) videoPlayer->setVolume(float(clipVolume_));
}

// A new start point: the project plays again from its first clip.
void VideoEditorViewController::restartPreviewForMusic() {
    pauseVideo();
    currentPlayingIndex = 0;
    setupVideoPlayer();
    music->dropPlayer();
    scrollSeekStripTo(0);
    updateCurrentTime();
    playVideoClick();
}

}  // namespace velta
