// The share screen's running exports: the step that runs, its progress on
// the bar, its completion, stopping and failing.

#include <algorithm>

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "share/ShareViewController.h"
#include "share/ShareViewControllerState.h"
#include "share/export/ClipCompositions.h"
#include "share/export/ExportQuality.h"
#include "platform/media/Asset.h"
#include "platform/media/ExportSession.h"
#include "platform/foundation/Container.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {
// Seconds between two polls of the running step; runExportStep schedules its repeating timer with
// this.
constexpr double kProgressPollInterval = 0.1;
// The most a poll may show. The bar gets to 1 only through completeExportStep, once the step's
// result is in.
constexpr double kProgressBeforeCompletion = 0.999;
// The instruction's three lines hold the failure and a reason this long.
constexpr size_t kMaxShownReason = 90;

// Builds the label text: the general failure line, then the reason on a line of its own. A reason
// over 90 characters is cut at its last space at or before index 90: with that space at 84, 84
// characters and "..." remain. Cutting at a space also keeps a multi-byte character whole.
std::string failureText(const std::string& reason) {
    std::string shown = reason;
    if (shown.size() > kMaxShownReason) {
        size_t cut = shown.rfind(' ', kMaxShownReason);
        shown = shown.substr(0, cut == std::string::npos ? 0 : cut) + "...";
    }
    // A long reason with no space to cut at has shrunk to "..." alone, which says nothing, so it
    // is treated like an empty reason and only the general line is shown.
    return shown.empty() || shown == "..." ? ShareViewController::kExportFailed
                                            : std::string(ShareViewController::kExportFailed) + "\n" + shown;
}
}  // namespace

uint64_t ShareViewController::exportGeneration() const { return state_->exportGeneration; }

// Makes the step the current one and polls it. The previous timer is invalidated first, so two
// steps never drive the bar together. A null step ends the polling and leaves no step running.
void ShareViewController::runExportStep(std::shared_ptr<ExportStep> step) {
    if (state_->progressTimer) state_->progressTimer->invalidate();
    state_->runningStep = step;
    if (!step) return;
    // The timer holds the screen weakly, so polling does not keep a closed screen alive; the next
    // tick then finds it gone and ends the timer.
    auto weak = weakSelf();
    state_->progressTimer = foundation::RunLoop::main().schedule(
        kProgressPollInterval, true, [weak, step](foundation::Timer& timer) {
            auto self = weak.lock();
            if (!self) return timer.invalidate();
            self->manageVideoExportProgress(*step, timer);
        });
}

void ShareViewController::manageVideoExportProgress(const ExportStep& step, foundation::Timer&) {
    // A step's share is counted once, by completeExportStep when its result
    // is in: a poll that sees 1 first only shows it.
    animateToProgress(std::min(step.progress(), kProgressBeforeCompletion));
}

// Wraps what follows an export so that it runs on the main queue and only if the export still
// counts. The generation is taken when the wrapper is made: one made at 4 is dropped after
// stopExport has raised the number to 5.
std::function<void()> ShareViewController::exportCompletion(std::function<void(ShareViewController&)> next) {
    auto weak = weakSelf();
    uint64_t generation = state_->exportGeneration;
    return [weak, generation, next] {
        foundation::dispatchMain([weak, generation, next] {
            auto self = weak.lock();
            // Tested inside the main-queue block rather than before the dispatch, so a stop that
            // comes while the block waits is noticed too.
            if (!self || self->state_->exportGeneration != generation || self->state_->stopped) return;
            next(*self);
        });
    };
}

void ShareViewController::completeExportStep() {
    if (state_->progressTimer) state_->progressTimer->invalidate();
    state_->progressTimer.reset();
    // Remembered before the reset, so a call with no step running leaves the bar alone.
    bool counted = state_->runningStep != nullptr;
    state_->runningStep.reset();
    if (counted) animateToProgress(1);
}

// Has to run before a new export's completion arrives, because exportCompletion drops everything
// while stopped is set. The generation is not turned back, so completions from before the stop
// stay dropped.
void ShareViewController::clearStop() {
    state_->stopped = false;
    state_->failed = false;
    lblInstruction->setText(kInstruction);
}

void ShareViewController::exportHalted(const std::string& reason) {
    foundation::logf("Export stopped: %s", reason.c_str());
    videoExportingFailWithError(reason);
}

// The toast gets the full reason, the label the shortened one; without a reason there is no toast
// and the label shows the general line. stopExport does not touch failed, so that flag is what
// tells a failure from a plain stop.
void ShareViewController::videoExportingFailWithError(const std::optional<std::string>& failureReason) {
    if (failureReason) ui::Toast::show(*failureReason);
    stopExport();
    state_->failed = true;
    lblInstruction->setText(failureText(failureReason.value_or("")));
}

void ShareViewController::pauseFilterView() {
    // Frames stop with the app: an unfinished export stops (and can be restarted).
    if (isExporting() && state_->runningStep) stopExport();
}

// ---- Music

void ShareViewController::addCustomAudioToVideoWithURL(const Path& url) {
    foundation::logf("addCustomAudioToVideoWithURL");
    auto movie = media::Asset::open(url.string());
    if (!movie) return exportHalted("Fail to load video.");
    if (!movie->hasVideoTrack()) return exportHalted("The movie has no video track.");
    ClipCompositions::Music music;
    // Without an audioURL the music stays null, so no chosen music and music that cannot be opened
    // end in the same failure below.
    if (audioURL) music.music = media::Asset::open(audioURL->string());
    if (!music.music) return exportHalted("Fail to load music.");
    music.offsetSeconds = audioStartTime;
    music.movieVolume = videoVolume;
    music.musicVolume = userAddedMusicVolume;
    auto geometry = isTool ? ClipCompositions::MusicGeometry::Tool
                    : isSlideshow ? ClipCompositions::MusicGeometry::Slideshow
                                  : ClipCompositions::MusicGeometry::Chain;
    auto built = ClipCompositions::withMusic(movie, music, geometry, finalVideoResoultion);
    if (!built) return exportHalted(built.error);
    auto folder = foundation::Container::current().documents() / "VIDEOS";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto out = folder / ("FinalVideo_" + std::to_string(indexForProcesingVideo) + ".mov");
    if (out == url) out = folder / "FinalVideo_music.mov";  // never written over its own input
    // Runs only after the output name is settled, since it would otherwise delete the input movie.
    // A file that is not there is no error.
    std::filesystem::remove(out, ec);
    auto s = media::ExportSession::create(built.composition, media::ExportPreset::HighestQuality);
    s->outputPath = out.string();
    s->outputFileType = media::FileType::QuickTimeMovie;
    s->shouldOptimizeForNetworkUse = true;
    s->videoComposition = built.videoComposition;
    s->audioMix = built.audioMix;
    s->encoderPreset = ExportQuality::kFinalPreset;
    s->encoderQuality = ExportQuality::kFinalQuality;
    // The completion refers to the session weakly: a strong reference held by the session's own
    // handler could keep the session alive in a cycle.
    std::weak_ptr<media::ExportSession> weak = s;
    // Registered before the export starts, so stopExport has a step to cancel and
    // completeExportStep a step to count.
    runExportStep(ExportStep::forSession(s));
    s->exportAsynchronously(exportCompletion([weak, out](ShareViewController& self) {
        auto s = weak.lock();
        // A session that is already gone counts as a failure, with the general text in place of
        // its error.
        if (!s || s->status() != media::ExportStatus::Completed) {
            std::string error = s ? s->error() : "";
            return self.exportHalted(error.empty() ? "The music could not be added." : error);
        }
        self.completeExportStep();
        self.videoExportingCompleteWithURL(out);
        if (self.isTool) self.imgPreview->setImage(generateThumbImage(out, 0));
    }));
}

// Raises the generation before cancelling, so a completion set off by the cancel is already out of
// date. Clearing finalVideoURL matters beyond this file's exports: playVideoClick plays while it
// is set and otherwise takes its restart branch.
void ShareViewController::stopExport() {
    ++state_->exportGeneration;  // late completions of what ran are dropped
    if (state_->runningStep) state_->runningStep->cancel();
    state_->runningStep.reset();
    if (state_->progressTimer) state_->progressTimer->invalidate();
    state_->progressTimer.reset();
    lastProgress = 0;
    finalVideoURL.reset();
    state_->stopped = true;
    viewProgress->setHidden(false);
    viewInstruction->setHidden(false);
    collectionShare->setHidden(true);
    viewBottom->setHidden(true);
    progressRing->setValue(0);
    lblProgress->setText("");
    btnPlay->setImage(AppPictures::named("exportRestart", foundation::Device::current().scale));
    btnPlay->setHidden(false);
}

}  // namespace velta
