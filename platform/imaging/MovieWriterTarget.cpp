/*
 * Feeds a chain's frames and an optional soundtrack to a movie writer. startRecording opens the
 * sound and creates the writer, receiveFrame adds a picture and then pulls sound up to that
 * picture's time, and finishRecording tops up the sound and hands the writer to a background job
 * that closes the file. The writer, the sound reader and the frame times are used without a lock,
 * so calls that touch them must not overlap; mutex_ covers only the status and the error text.
 */
#include "platform/imaging/MovieWriterTarget.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageOps.h"
#include "platform/media/Asset.h"
#include "platform/media/AudioSampleReader.h"
#include "platform/media/MovieWriter.h"

namespace imaging {

using media::AssetWriterStatus;

std::shared_ptr<MovieWriterTarget> MovieWriterTarget::create(std::string path, int width, int height) {
    if (path.empty() || width <= 0 || height <= 0) return nullptr;
    auto target = std::shared_ptr<MovieWriterTarget>(new MovieWriterTarget());
    target->path_ = std::move(path);
    target->width_ = width;
    target->height_ = height;
    return target;
}

// Aborts a recording that is still open. After finishRecording has moved writer_ into its
// background job there is nothing left here to abort.
MovieWriterTarget::~MovieWriterTarget() {
    if (writer_) writer_->abort();
}

AssetWriterStatus MovieWriterTarget::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string MovieWriterTarget::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

// Takes mutex_ itself, and that mutex is not recursive, so callers must not hold it.
void MovieWriterTarget::fail(const std::string& error) {
    foundation::logf("Movie recording failed: %s", error.c_str());
    if (writer_) writer_->abort();
    writer_.reset();
    audio_.reset();
    std::lock_guard lock(mutex_);
    status_ = AssetWriterStatus::Failed;
    error_ = error;
}

// Uses the first non-empty segment found in track order. If its reader does not open, the search
// stops and the movie is recorded without sound. The two output values are set only when the
// result is true.
bool MovieWriterTarget::openAudio(int& sampleRate, int& channels) {
    if (audioSource_.empty()) return false;
    auto asset = media::Asset::open(audioSource_);
    if (!asset) return false;
    for (const auto& track : asset->tracksWithMediaType(media::MediaType::Audio))
        for (const auto& segment : track->segments()) {
            if (segment.isEmpty()) continue;
            media::AudioFormat format;
            format.sampleRate = track->sampleRate > 0 ? track->sampleRate : 44100;
            // A track with 6 channels is read as 2, and one that reports 0 as 1.
            format.channels = std::clamp(track->channelCount, 1, 2);
            audio_ = media::AudioSampleReader::open(segment.path, segment.streamIndex, format);
            if (!audio_) return false;
            sampleRate = format.sampleRate;
            channels = format.channels;
            return true;
        }
    return false;
}

bool MovieWriterTarget::startRecording() {
    if (status() == AssetWriterStatus::Writing) return false;
    media::MovieSettings settings;
    settings.width = width_;
    settings.height = height_;
    settings.preset = encoderPreset_;
    settings.crf = encoderQuality_;
    // The sound is opened before the writer because the writer's settings need its rate and
    // channel count.
    settings.audio = openAudio(audioRate_, audioChannels_);
    if (settings.audio) settings.audioFormat = {audioRate_, audioChannels_};
    std::string error;
    writer_ = media::MovieWriter::create(path_, settings, &error);
    if (!writer_) {
        fail(error.empty() ? "Cannot write " + path_ : error);
        return false;
    }
    framesWritten_ = 0;
    audioWritten_ = 0;
    std::lock_guard lock(mutex_);
    status_ = AssetWriterStatus::Writing;
    error_.clear();
    return true;
}

bool MovieWriterTarget::writeAudioUntil(double seconds) {
    if (!audio_) return true;
    // The goal is a total counted from the start of the file, so rounding does not add up from
    // frame to frame. At 44100 Hz, 1/30 s gives 1470 sample frames, read as 1024 and then 446.
    int64_t until = static_cast<int64_t>(std::llround(seconds * audioRate_));
    std::vector<float> block(static_cast<size_t>(1024) * static_cast<size_t>(audioChannels_));
    while (audioWritten_ < until) {
        int n = static_cast<int>(std::min<int64_t>(1024, until - audioWritten_));
        int got = audio_->read(block.data(), n);
        if (got <= 0) {
            audio_.reset();  // the sound is shorter than the pictures
            return true;
        }
        if (!writer_->writeAudio(block.data(), got)) return false;
        audioWritten_ += got;
    }
    return true;
}

void MovieWriterTarget::receiveFrame(const Frame& frame, int) {
    if (!writer_ || status() != AssetWriterStatus::Writing) return;
    auto picture = frame.materialize();
    if (!picture) return;
    if (framesWritten_ == 0) {
        firstTime_ = frame.time;
        // The file's sound starts where its pictures start: if the first frame is at 2.0 s, the
        // reader skips to 2.0 s while both are written from time 0.
        if (audio_) audio_->seek(media::Time::makeWithSeconds(frame.time, 48000));
    } else if (frame.time <= lastTime_) {
        return;  // a repeated or earlier frame: times must grow
    }
    const int turns = quarterTurns(combinedRotation(frame.rotation, rotation_));
    if (turns != 0) picture = graphics::ImageOps::rotateQuarterTurns(*picture, turns);
    if (!picture) return;
    const double t = frame.time - firstTime_;
    if (!writer_->writeVideo(*picture, media::Time::makeWithSeconds(t, 600))) return fail(writer_->lastError());
    // Must come before lastTime_ is overwritten. finishRecording takes this gap as the length of
    // the last picture.
    if (framesWritten_ > 0) lastStep_ = frame.time - lastTime_;
    lastTime_ = frame.time;
    ++framesWritten_;
    if (!writeAudioUntil(t)) fail(writer_->lastError());
}

// The completion is queued on the main thread on the failing paths too. A recording that has
// already failed keeps its first error text.
void MovieWriterTarget::finishRecording(std::function<void()> completion) {
    auto done = [completion] { if (completion) foundation::dispatchMain(completion); };
    if (!writer_ || status() != AssetWriterStatus::Writing) {
        if (status() != AssetWriterStatus::Failed) fail("The movie is not recording");
        return done();
    }
    if (framesWritten_ == 0) {
        fail("No picture was recorded");
        return done();
    }
    // The sound runs on to the end of the last picture.
    double end = lastTime_ - firstTime_ + (lastStep_ > 0 ? lastStep_ : 1.0 / 30);
    // With pictures from 2.0 s to 3.96 s and a last step of 0.04 s, the sound runs to 2.0 s. A
    // single picture counts as 1/30 s.
    if (!writeAudioUntil(end)) {
        fail(writer_->lastError());
        return done();
    }
    audio_.reset();
    // A shared pointer keeps the closure below copyable. The move also empties writer_, so
    // receiveFrame ignores late frames.
    std::shared_ptr<media::MovieWriter> writer(std::move(writer_));
    // Keeps the target alive until the background job has stored its result.
    auto self = shared_from_this();
    foundation::dispatchBackground([self, writer, done] {
        std::string error;
        bool ok = writer->finish(&error);
        {
            // The result is stored before done() runs, so the completion sees the final status.
            std::lock_guard lock(self->mutex_);
            self->status_ = ok ? AssetWriterStatus::Completed : AssetWriterStatus::Failed;
            self->error_ = ok ? "" : error;
        }
        done();
    });
}

// A status of Completed or Failed is kept; a target that never started becomes Cancelled as well.
void MovieWriterTarget::cancelRecording() {
    if (writer_) writer_->abort();
    writer_.reset();
    audio_.reset();
    std::lock_guard lock(mutex_);
    if (status_ == AssetWriterStatus::Writing || status_ == AssetWriterStatus::Unknown) status_ = AssetWriterStatus::Cancelled;
}

}  // namespace imaging
