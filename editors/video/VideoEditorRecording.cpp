// The video editor's voice recording: the recording panel over the music
// panel, a 3-2-1 countdown (one tick a second on the main run loop, each
// with the selection haptic), the voice recorded into
// Documents/MUSIC/RECORDING/<seconds since 1970>.m4a while the preview
// plays from the first clip, and the recording taken as the music under
// the name "Recordeing". The recording stops when the preview has played
// the last clip, keeping what was recorded.
//
// Kept safe: a recording that fails (no microphone, a write error) is not
// taken as the music: the music from before it comes back and a toast says
// so. A Record tap while a recording runs stops it (it becomes the music)
// instead of starting another over it.

#include <cmath>

#include "app/AppDelegate.h"
#include "editors/video/VideoEditorViewController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace fs = std::filesystem;

namespace {
using foundation::Rect;
using graphics::Color;
}  // namespace

void VideoEditorViewController::buildRecordPanel() {
    double width = view()->bounds().width();
    viewRecord = makePanel(kRecordPanelHeight, "Record", &VideoEditorViewController::doneRecordClick);
    viewRecordStartStop = std::make_shared<ui::View>(Rect{width / 2 - 29, 40, 58, 58});
    viewRecord->addSubview(viewRecordStartStop);
    btnRecordStartStop = std::make_shared<ui::Button>(Rect{5, 5, 48, 48});
    btnRecordStartStop->setBackgroundColor(Color::rgba(0.9, 0.15, 0.2, 1));
    btnRecordStartStop->setAccessibilityLabel("Start or stop recording");
    viewRecordStartStop->addSubview(btnRecordStartStop);
    onTap(btnRecordStartStop, &VideoEditorViewController::recordingStartStop);
    lblCountdown = std::make_shared<ui::Label>(Rect{0, 0, 120, 80});
    lblCountdown->setTextAlignment(graphics::TextAlignment::Center);
    lblCountdown->setTextColor(Color::whiteColor());
    lblCountdown->setFont(graphics::Font("CircularStd-Bold", 60));
    lblCountdown->setUserInteractionEnabled(false);
    lblCountdown->setAccessibilityLabel("Countdown");
    view()->addSubview(lblCountdown);
}

fs::path VideoEditorViewController::recordingPathAt(const fs::path& folder, double unixTime) {
    std::error_code ec;
    for (int attempt = 0;; ++attempt) {
        auto path = folder / foundation::stringWithFormat("%.6f.m4a", unixTime + attempt * 1e-6);
        if (!fs::exists(path, ec) || attempt > 1000) return path;
    }
}

void VideoEditorViewController::RecordClick() {
    if (recorder && recorder->isRecording()) return stopRecording();
    if (recordTimer_ && recordTimer_->isValid()) return;  // a countdown is running
    pauseVideo();
    if (currentPlayingIndex != 0) {
        currentPlayingIndex = 0;
        setupVideoPlayer();
        scrollSeekStripTo(0);
        updateCurrentTime();
    }
    setUpVoiceRecorder();
    showOptionViewWithAnimation(viewRecord, music->viewMusic);
    auto centre = viewCenter;
    ui::animate(0.2, 0.2, ui::AnimationNone, [centre] {
        centre->setAlpha(1);
        centre->setTransform(foundation::AffineTransform::identity());
    });
}

// Done only closes the panel: a recording goes on until it is stopped.
void VideoEditorViewController::doneRecordClick() { hideOptionViewWithAnimation(music->viewMusic, viewRecord); }

bool VideoEditorViewController::setUpVoiceRecorder() {
    media::AudioSession::sharedInstance().setCategory(media::AudioSessionCategory::PlayAndRecord);
    auto folder = foundation::Container::current().documents() / "MUSIC" / "RECORDING";
    std::error_code ec;
    fs::create_directories(folder, ec);
    recorder = media::AudioRecorder::create(recordingPathAt(folder, foundation::Date::now().unixTime()).string());
    recorder->meteringEnabled = true;
    std::weak_ptr<VideoEditorViewController> weak = self();
    std::weak_ptr<media::AudioRecorder> weakRecorder = recorder;
    recorder->onFinish = [weak, weakRecorder](bool successfully) {
        auto me = weak.lock();
        auto finished = weakRecorder.lock();
        if (me && finished) me->audioRecorderDidFinishRecording(*finished, successfully);
    };
    return recorder->prepareToRecord();
}

void VideoEditorViewController::recordingStartStop() {
    if (recorder && recorder->isRecording()) return stopRecording();
    if ((recordTimer_ && recordTimer_->isValid()) || !recorder) return;
    btnPlayPause->setUserInteractionEnabled(false);
    viewCenter->setUserInteractionEnabled(false);
    auto& loop = foundation::RunLoop::main();
    recordAt_ = loop.now() + kCountdownSeconds;
    std::weak_ptr<VideoEditorViewController> weak = self();
    recordTimer_ = loop.schedule(1.0, true, [weak](foundation::Timer& timer) {
        if (auto me = weak.lock())
            me->timerToCloseSelector(timer);
        else
            timer.invalidate();
    });
}

void VideoEditorViewController::timerToCloseSelector(foundation::Timer& timer) {
    AppDelegate::shared()->haptikFeedback();
    double left = recordAt_ - foundation::RunLoop::main().now();
    if (left > 1e-6) {
        lblCountdown->setText(foundation::stringWithFormat("%.0f", left));
        lblCountdown->setCenter(viewMain->center());
        return;
    }
    lblCountdown->setText("");
    timer.invalidate();
    startRecording();
}

void VideoEditorViewController::startRecording() {
    musicBeforeRecording_ = music->currentState();
    music->deleteMusicClick();
    media::AudioSession::sharedInstance().setActive(true);
    if (!recorder || !recorder->record()) {
        // The recorder reports the failure on the next turn of the run loop.
        foundation::logLine("video editor: the recording did not start: " + (recorder ? recorder->error() : ""));
        return;
    }
    auto button = btnRecordStartStop;
    ui::animate(0.2, [button] {
        button->setTransform(foundation::AffineTransform::scale(0.5, 0.5));
        button->setCornerRadius(8);
    });
    playVideoClick();
}

void VideoEditorViewController::stopRecording() {
    if (recorder) recorder->stop();
    resetRecordButton();
}

void VideoEditorViewController::endRecordingOnLeaving() {
    if (recordTimer_ && recordTimer_->isValid()) {
        recordTimer_->invalidate();
        lblCountdown->setText("");
        resetRecordButton();
    }
    if (recorder && recorder->isRecording()) stopRecording();
}

void VideoEditorViewController::resetRecordButton() {
    btnPlayPause->setUserInteractionEnabled(true);
    viewCenter->setUserInteractionEnabled(true);
    media::AudioSession::sharedInstance().setActive(false);
    auto button = btnRecordStartStop;
    ui::animate(0.2, [button] {
        button->setTransform(foundation::AffineTransform::identity());
        button->setCornerRadius(24);
    });
}

void VideoEditorViewController::audioRecorderDidFinishRecording(media::AudioRecorder& finished, bool successfully) {
    pauseVideo();
    std::error_code ec;
    fs::path file = finished.path();
    if (successfully && fs::is_regular_file(file, ec)) {
        music->songPickedwith(file, kRecordingName);
    } else {
        foundation::logLine("video editor: the recording failed: " + finished.error());
        resetRecordButton();
        if (musicBeforeRecording_) music->restoreState(*musicBeforeRecording_);
        ui::Toast::show(kRecordingFailedText);
    }
    musicBeforeRecording_.reset();
    if (isPanelShown(viewRecord)) hideOptionViewWithAnimation(music->viewMusic, viewRecord);
}

}  // namespace velta
