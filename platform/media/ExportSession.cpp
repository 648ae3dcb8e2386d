/*
 * Carries one export from the request to the finished file. exportAsynchronously() moves the
 * status along and calls run() in the background, which clips the time range and then either
 * copies streams or re-encodes. In runReencode() a ComposeStage supplies pictures, an AudioMixer
 * supplies sound, and a MovieWriter takes both in step. mutex_ guards status_ and error_, while
 * progress_ and cancelled_ are atomics usable during the export. The public settings are read
 * without a lock, so set them before starting.
 */
#include "platform/media/ExportSession.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/ComposeStage.h"
#include "platform/media/FrameCompositor.h"
#include "platform/media/MovieWriter.h"
#include "platform/media/PassthroughCopier.h"

namespace media {

std::shared_ptr<ExportSession> ExportSession::create(AssetPtr asset, ExportPreset preset) {
    if (!asset) return nullptr;
    // The constructor is private, which rules out make_shared; shared ownership is needed for
    // shared_from_this().
    return std::shared_ptr<ExportSession>(new ExportSession(std::move(asset), preset));
}

std::vector<ExportPreset> ExportSession::exportPresetsCompatibleWithAsset(const Asset& asset) {
    std::vector<ExportPreset> out;
    bool video = asset.hasVideoTrack();
    bool audio = !asset.tracksWithMediaType(MediaType::Audio).empty();
    if (video) {
        out = {ExportPreset::HighestQuality, ExportPreset::Preset1920x1080, ExportPreset::Preset1280x720};
    }
    if (audio) out.push_back(ExportPreset::AppleM4A);
    if (!asset.path().empty()) out.push_back(ExportPreset::Passthrough);
    return out;
}

ExportStatus ExportSession::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string ExportSession::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

// Only raises a flag that the working thread polls, so the status becomes Cancelled some time
// later. Raised before the export starts, it makes run() be skipped.
void ExportSession::cancelExport() { cancelled_ = true; }

void ExportSession::useIntermediateQuality() {
    encoderQuality = kIntermediateQuality;
    encoderPreset = kIntermediatePreset;
}

void ExportSession::finishWith(ExportStatus status, const std::string& error) {
    std::lock_guard lock(mutex_);
    status_ = status;
    error_ = error;
}

void ExportSession::exportAsynchronously(std::function<void()> completion) {
    {
        std::lock_guard lock(mutex_);
        // A second call ends here, and its completion is not called.
        if (status_ != ExportStatus::Unknown) return;  // one export per session
        status_ = ExportStatus::Waiting;
    }
    // The task holds a reference, so the session outlives a caller that drops its own.
    auto self = shared_from_this();
    foundation::dispatchBackground([self, completion = std::move(completion)] {
        {
            std::lock_guard lock(self->mutex_);
            self->status_ = ExportStatus::Exporting;
        }
        std::string error;
        bool ok = !self->cancelled_ && self->run(&error);
        // Cancellation is tested before `ok` because a cancelled re-encode returns false without
        // an error text, and would otherwise be reported as a failure with no reason.
        if (self->cancelled_) self->finishWith(ExportStatus::Cancelled, "The export was cancelled");
        else if (!ok) self->finishWith(ExportStatus::Failed, error);
        else {
            // Set before the status, so whoever sees Completed also sees a progress of 1.
            self->progress_ = 1.0f;
            self->finishWith(ExportStatus::Completed, "");
        }
        // Runs after the final status is stored and with the mutex free, so it can call status()
        // and error().
        if (completion) completion();
    });
}

bool ExportSession::run(std::string* error) {
    if (outputPath.empty()) { *error = "No output file was given"; return false; }
    TimeRange whole(Time::zero(), asset_->duration());
    // A request for 8 to 15 s of a 10 s asset exports 8 to 10 s.
    TimeRange range = timeRange.isValid() ? timeRange.intersection(whole) : whole;
    if (range.isEmpty()) { *error = "The time range holds nothing of the asset"; return false; }
    if (preset_ == ExportPreset::Passthrough) return runPassthrough(range, error);
    return runReencode(range, error);
}

bool ExportSession::runPassthrough(const TimeRange& range, std::string* error) {
    // A plain file, or a composition that is one untouched piece of one.
    std::string source = asset_->path();
    Time offset = Time::zero();
    if (source.empty()) {
        for (const auto& t : asset_->tracks()) {
            // Several segments or a changed speed would need new timing, which copying streams
            // cannot give. Clearing `source` leads to the error after the loop.
            if (t->segments().size() != 1 || t->segments()[0].speed() != 1.0) { source.clear(); break; }
            const auto& seg = t->segments()[0];
            if (!source.empty() && source != seg.path) { source.clear(); break; }
            source = seg.path;
            // Turns composition time into source time: a piece taken from 5 s and laid at 0 gives
            // 5 s, so an export from 2 s copies from 7 s.
            offset = seg.source.start - seg.target.start;
        }
        if (source.empty()) { *error = "Passthrough needs a single source file"; return false; }
    }
    TimeRange sourceRange(range.start + offset, range.duration);
    return PassthroughCopier::copy(source, outputPath, outputFileType, sourceRange, shouldOptimizeForNetworkUse, cancelled_,
                                   [this](double p) { progress_ = static_cast<float>(p); }, error);
}

// The output size for a preset: the composed size, scaled down to fit
// the preset's box (either way up), in even numbers.
static void presetSize(ExportPreset preset, double width, double height, int& w, int& h) {
    w = static_cast<int>(std::lround(width));
    h = static_cast<int>(std::lround(height));
    // 0 stands for no box, which keeps the composed size.
    double boxLong = preset == ExportPreset::Preset1920x1080 ? 1920 : preset == ExportPreset::Preset1280x720 ? 1280 : 0;
    double boxShort = preset == ExportPreset::Preset1920x1080 ? 1080 : 720;
    if (boxLong > 0) {
        double longSide = std::max(width, height), shortSide = std::min(width, height);
        // The 1.0 keeps small pictures from being enlarged. For 1080 x 1920 and the 1280 x 720
        // preset both ratios are 0.667, giving 720 x 1280.
        double s = std::min({1.0, boxLong / longSide, boxShort / shortSide});
        w = static_cast<int>(std::lround(width * s));
        h = static_cast<int>(std::lround(height * s));
    }
    // YUV 4:2:0 stores colour at half the width and height, so both must divide by two.
    w = evenDimension(w);
    h = evenDimension(h);
}

bool ExportSession::runReencode(const TimeRange& range, std::string* error) {
    // An M4A file type drops the pictures even when the preset asks for video.
    bool wantVideo = outputFileType != FileType::AppleM4A && preset_ != ExportPreset::AppleM4A && asset_->hasVideoTrack();
    if (preset_ == ExportPreset::AppleM4A && outputFileType != FileType::AppleM4A) {
        *error = "The M4A preset writes M4A files only";
        return false;
    }
    AudioMixer mixer(asset_, audioMix);
    mixer.setKeepsPitch(audioKeepsPitch);
    bool wantAudio = mixer.hasAudio();
    if (!wantVideo && !wantAudio) { *error = "The asset has nothing to export into that file type"; return false; }

    std::unique_ptr<FrameCompositor> compositor;
    MovieSettings settings;
    settings.container = containerName(outputFileType);
    settings.fastStart = shouldOptimizeForNetworkUse;
    settings.preset = encoderPreset;
    settings.crf = encoderQuality;
    settings.video = wantVideo;
    settings.audio = wantAudio;
    settings.audioFormat = mixer.format();
    Time frameDuration(1, 30);
    if (wantVideo) {
        compositor = std::make_unique<FrameCompositor>(asset_, videoComposition);
        frameDuration = compositor->frameDuration();
        // The duration must be positive: the frame rate below divides by it, and ComposeStage
        // steps through the range with it.
        if (!frameDuration.isNumeric() || frameDuration <= Time::zero()) frameDuration = Time(1, 30);
        double width = compositor->width(), height = compositor->height();
        if (videoComposition) {
            width = videoComposition->renderSize.width * videoComposition->renderScale;
            height = videoComposition->renderSize.height * videoComposition->renderScale;
        }
        presetSize(preset_, width, height, settings.width, settings.height);
        // Frame times are multiples of the frame duration, so its timescale holds them exactly: at
        // 1001/30000 frame 2 is at tick 2002.
        settings.timescale = frameDuration.timescale;
        settings.frameRate = 1.0 / frameDuration.seconds();
        // Without a composition the pictures stay as stored, so the
        // source's turn goes with them.
        if (!videoComposition) settings.transform = asset_->preferredTransform();
    }
    auto writer = MovieWriter::create(outputPath, settings, error);
    if (!writer) return false;

    const int rate = mixer.format().sampleRate, ch = mixer.format().channels;
    // The mixer runs on the asset's timeline, while the output's times start at 0.
    mixer.seek(range.start);
    int64_t audioTotal = static_cast<int64_t>(std::llround(range.duration.seconds() * rate));
    int64_t audioDone = 0;
    // Room for 1024 sample frames of `ch` values each, the most that is read at once.
    std::vector<float> block(static_cast<size_t>(1024) * ch);
    // Sound up to `seconds` of output time.
    auto writeAudioUntil = [&](double seconds) {
        // The target is rounded from the absolute time, so rounding errors do not add up. At 44100
        // Hz and 1001/30000 s a frame, the first two targets are 1471 and 2943, so the second step
        // writes 1472. The cap matters when the last picture ends after the range.
        int64_t until = std::min(audioTotal, static_cast<int64_t>(std::llround(seconds * rate)));
        while (audioDone < until) {
            int n = static_cast<int>(std::min<int64_t>(1024, until - audioDone));
            if (!mixer.read(block.data(), n, error) || !writer->writeAudio(block.data(), n)) {
                // An error still empty here means that the writer failed rather than the mixer.
                if (error->empty()) *error = writer->lastError();
                return false;
            }
            audioDone += n;
        }
        return true;
    };

    if (wantVideo) {
        // The stage takes the compositor over, so `compositor` is empty from here on.
        ComposeStage stage(std::move(compositor), range, frameDuration, writer->width(), writer->height(),
                           frameQueueCapacity);
        stage.start();
        int64_t frames = 0;
        const auto total = static_cast<double>(std::max<int64_t>(stage.frameCount(), 1));
        while (auto frame = stage.next()) {
            // Leaving early destroys `stage`, whose destructor stops and joins its threads.
            if (cancelled_) return false;
            if (!writer->writeVideoFrame(frame->frame, frame->time)) { *error = writer->lastError(); return false; }
            // Sound follows each picture up to that picture's end, so neither stream runs far
            // ahead of the other.
            if (wantAudio && !writeAudioUntil((frame->time + frameDuration).seconds())) return false;
            progress_ = static_cast<float>(std::min(0.99, static_cast<double>(++frames) / total));
        }
        // next() also comes back empty after a failure, so the error text tells that from the last
        // frame.
        if (!stage.error().empty()) { *error = stage.error(); return false; }
    }
    if (wantAudio) {
        while (audioDone < audioTotal) {
            if (cancelled_) return false;
            // Goes one second further each time, so that cancelling and progress are handled
            // between steps. This mainly serves exports without pictures, as the last picture's
            // end already reaches the end of the range.
            if (!writeAudioUntil(static_cast<double>(audioDone + rate) / rate)) return false;
            progress_ = static_cast<float>(std::min(0.99, static_cast<double>(audioDone) / audioTotal));
        }
    }
    // The last check before finish(), which completes the file.
    if (cancelled_) return false;
    return writer->finish(error);
}

}  // namespace media
