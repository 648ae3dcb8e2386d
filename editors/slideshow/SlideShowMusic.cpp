// The slideshow's music: the shared music panel (kit/MusicPanel) with the
// slideshow's policy. A song comes from the device library or the song
// screens; it is heard only while the preview plays, once, from the start
// slider's point; a new start point restarts the preview from the first
// slide. A slideshow has no sound of its own, so the panel's clip-sound
// slider changes nothing. Nothing is saved: the song, its start and its
// volume go to the share screen, which lays the song under the movie.
// A song whose file is gone by then is dropped (logged), so the movie is
// shared without music rather than failing after it was written.

#include <system_error>

#include "editors/slideshow/SlideShowViewController.h"
#include "kit/MusicPanel.h"
#include "platform/foundation/Log.h"
#include "share/ShareViewController.h"

namespace velta {

// What the music panel asks of the slideshow editor.
class SlideShowMusicHost : public ScreenMusicHost<SlideShowViewController> {
public:
    using ScreenMusicHost::ScreenMusicHost;

    bool isPreviewPlaying() override {
        auto screen = screen_.lock();
        return screen && screen->timerSlideShow;
    }
    // The song screens and the library open on a stopped preview.
    void pausePreview() override {
        if (auto screen = screen_.lock()) screen->stopSlideShow();
    }
    void setClipVolume(double) override {}  // the slides have no sound
    void restoreClipVolume() override {}
    void restartPreviewForMusic() override {
        auto screen = screen_.lock();
        if (!screen) return;
        screen->stopSlideShow();
        screen->playSlideShowClick();
    }
    void musicPanelClosed() override {
        if (auto screen = screen_.lock()) screen->doneMusicClick();
    }
};

void SlideShowViewController::viewMusicSetup() {
    if (music) return;
    musicHost_ = std::make_shared<SlideShowMusicHost>(self());
    music = MusicPanel::create(musicHost_, MusicPanelPolicy::slideshow());
    music->build(panels_, view()->bounds().width());
    music->viewMusicSetup();
}

void SlideShowViewController::showMusicOption() {
    if (!music) return;
    dropGoneSong();
    music->manageMusicOption();  // the slideshow's length follows the speed and the slides
    panels_.show(music->viewMusic, viewBottom, kPanelAnimation);
}

void SlideShowViewController::doneMusicClick() {
    if (!music) return;
    showTitleButtons(true);
    cv->setUserInteractionEnabled(false);
    changeTitleTo("Edit");
    if (panels_.isShown(music->viewMusicVolume)) panels_.park(music->viewMusicVolume);
    panels_.hide(viewBottom, music->viewMusic, kPanelAnimation);
}

void SlideShowViewController::playMusicAddedbyUser() {
    if (music) music->playMusicAddedbyUser();
}

void SlideShowViewController::stopMusicAddedbyUser() {
    if (music) music->stopMusicAddedbyUser();
}

bool SlideShowViewController::dropGoneSong() {
    if (!music || !music->audioURL) return false;
    std::error_code ec;
    if (std::filesystem::is_regular_file(*music->audioURL, ec)) return false;
    foundation::logLine("Slideshow: the song's file is gone, the slideshow goes on without music: " +
                        music->audioURL->string());
    music->deleteMusicClick();
    return true;
}

void SlideShowViewController::handMusicTo(ShareViewController& share) {
    dropGoneSong();
    bool song = music && music->audioURL;
    share.audioURL = song ? music->audioURL : std::nullopt;
    share.audioStartTime = song ? music->sliderMusic->value() : 0;
    share.userAddedMusicVolume = song ? music->sliderUserMusicVolume->value() : 1;
}

}  // namespace velta
