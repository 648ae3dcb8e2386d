/*
 * Ties a movie preview, its scrolling strip and a music panel into one screen. The strip's scroll
 * offset serves as the clock: 50 points make one second, and both the time label and the position
 * given to the panel are read from it. Playing and pausing the preview reach the panel through two
 * callbacks, and the panel acts back through the host methods. The player is set up once the view
 * appears, after loadView has built the panel whose volume it needs.
 */
#include "editors/videotools/AddMusicToVideoToolViewController.h"

#include <cmath>

#include "app/AppDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "AddMusicToVideoToolViewController", AddMusicToVideoToolViewController);

void AddMusicToVideoToolViewController::loadView() {
    auto screen = ui::Window::defaultScreenSize();
    double bottomInset = foundation::Device::current().safeAreaInsets.bottom;
    // The preview, then the time label and the 50 pt strip, then the panel.
    double previewBottom = screen.height - bottomInset - MusicPanel::kPanelHeight - 22 - kPointsPerSecond - 16;
    buildToolScreen("Add Music", previewBottom);
    preview->setPointsPerSecond(kPointsPerSecond);
    // The whole movie goes to the export: no markers, no range labels.
    for (const auto& v : std::vector<ui::ViewPtr>{preview->startBtn, preview->endBtn, preview->btnFromStart,
                                                  preview->btnToEnd, preview->lblStartTime, preview->lblEndTime,
                                                  preview->lblVideoDuration})
        v->setHidden(true);
    preview->lblCurrentTime->setFont(graphics::Font("CircularStd-Book", 10));
    preview->lblCurrentTime->setCornerRadius(preview->lblCurrentTime->bounds().height() / 2);
    preview->lblCurrentTime->setClipsToBounds(true);
    preview->btnPlayPause->setCornerRadius(preview->btnPlayPause->bounds().height() / 2);
    preview->btnPlayPause->setClipsToBounds(true);

    // The host is set before the music panel builds itself into panels_, and viewMusic is shown
    // only after build and viewMusicSetup have run.
    panels_.setHost(view());
    auto self = std::static_pointer_cast<AddMusicToVideoToolViewController>(shared_from_this());
    music = MusicPanel::create(std::static_pointer_cast<MusicPanelHost>(self), MusicPanelPolicy::addMusicTool());
    music->build(panels_, screen.width);
    music->viewMusicSetup();
    panels_.showAtOnce(music->viewMusic);

    // The callbacks are stored in the preview, which this screen holds, so a strong pointer in
    // them would keep the screen alive.
    std::weak_ptr<AddMusicToVideoToolViewController> weak = self;
    preview->onPlay = [weak] {
        if (auto me = weak.lock()) me->music->playMusicAddedbyUser();
    };
    preview->onPause = [weak] {
        if (auto me = weak.lock()) me->music->pauseMusicAddedbyUser();
    };
}

void AddMusicToVideoToolViewController::viewDidAppear(bool animated) {
    VideoToolScreen::viewDidAppear(animated);
    setupVideoPlayer();
    music->manageMusicOption();
    updateCurrentTime();
    for (const auto& v : stripAndSongButtons()) v->setHidden(false);
}

std::vector<ui::ViewPtr> AddMusicToVideoToolViewController::stripAndSongButtons() const {
    return {music->musicStackVw, preview->collectionVwSeekBar, preview->lblCurrentTime, preview->seekIndicator};
}

void AddMusicToVideoToolViewController::watermarkPanelShown(bool shown) {
    for (const auto& v : stripAndSongButtons()) v->setHidden(shown);
}

void AddMusicToVideoToolViewController::setupVideoPlayer() {
    preview->setupVideoPlayer();
    preview->applyMode(VideoTrimPreview::Mode::Free);
    // The volume is set on the player, and setClipVolume does nothing without one, so the slider's
    // value is applied after each setup.
    setClipVolume(music->sliderVideoMusicVolume->value());
}

void AddMusicToVideoToolViewController::updateCurrentTime() {
    preview->lblCurrentTime->setText(VideoTrimPreview::getFormatedTimeFromSecond(musicPreviewSeconds()));
}

double AddMusicToVideoToolViewController::getTotalVideoDurationInSecond() {
    auto& strip = *preview->collectionVwSeekBar;
    // Pending layout is done first so that contentSize is current. With a 390 pt window and 1390
    // pt of content the result is (1390 - 390) / 50 = 20 seconds; negative or non-finite values
    // become 0.
    strip.layoutIfNeeded();
    double seconds = (strip.contentSize().width - ui::Window::defaultScreenSize().width) / kPointsPerSecond;
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

double AddMusicToVideoToolViewController::musicPreviewSeconds() {
    // An offset of 125 pt means 2.5 seconds; a strip pulled back before its start has a negative
    // offset, which counts as 0.
    double x = preview->collectionVwSeekBar->contentOffset().x / kPointsPerSecond;
    return std::isfinite(x) && x > 0 ? x : 0;
}

bool AddMusicToVideoToolViewController::isPreviewPlaying() {
    return preview->videoPlayer && preview->videoPlayer->rate() != 0;
}

void AddMusicToVideoToolViewController::setClipVolume(double volume) {
    if (preview->videoPlayer) preview->videoPlayer->setVolume(float(volume));
}

// A new start point is heard from the beginning of the movie.
void AddMusicToVideoToolViewController::restartPreviewForMusic() {
    // Playback stops and the music player is dropped before the new setup. The strip goes back to
    // 0 before updateCurrentTime, which reads the offset, and playing comes last.
    if (preview->videoPlayer) preview->videoPlayer->seekToTime(media::Time::zero());
    pauseVideo();
    music->dropPlayer();
    setupVideoPlayer();
    preview->collectionVwSeekBar->setContentOffset({0, 0});
    updateCurrentTime();
    playVideoClick();
}

void AddMusicToVideoToolViewController::saveClicked() {
    AppDelegate::shared()->haptikFeedback();
    pauseVideo();
    auto share = shareScreenFor("Add Music");
    // Without a share screen nothing is pushed and the user stays here with the preview paused.
    if (!share) return;
    share->audioURL = music->audioURL;
    share->audioStartTime = music->sliderMusic->value();
    share->videoVolume = music->sliderVideoMusicVolume->value();
    share->userAddedMusicVolume = music->sliderUserMusicVolume->value();
    pushShareScreen(share);
}

}  // namespace velta
