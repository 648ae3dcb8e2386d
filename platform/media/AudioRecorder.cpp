/*
 * Records by polling: a repeating timer on the main run loop moves captured samples from the input
 * to the movie writer and adds them to the running meter sums. Input and writer exist together
 * only between a successful record() and stop(). The first error text is also the verdict, since
 * stop() completes the file only if it is still empty and some frames were written. Either outcome
 * reaches the delegate first and then onFinish.
 */
#include "platform/media/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioInput.h"
#include "platform/media/FileType.h"
#include "platform/media/MovieWriter.h"

namespace media {

namespace {
constexpr float kSilence = -160.f;
float decibels(double level) {
    // Half of full scale gives 20 * log10(0.5), about -6 dB. Zero is handled apart because its
    // logarithm is minus infinity.
    return level > 0 ? std::max(kSilence, static_cast<float>(20 * std::log10(level))) : kSilence;
}
}  // namespace

std::shared_ptr<AudioRecorder> AudioRecorder::create(const std::string& path, AudioFormat format) {
    std::shared_ptr<AudioRecorder> recorder(new AudioRecorder());
    recorder->path_ = path;
    recorder->format_ = format;
    recorder->average_.assign(static_cast<size_t>(format.channels), kSilence);
    recorder->peakPower_.assign(static_cast<size_t>(format.channels), kSilence);
    recorder->sumSquares_.assign(static_cast<size_t>(format.channels), 0);
    recorder->peak_.assign(static_cast<size_t>(format.channels), 0);
    return recorder;
}

AudioRecorder::~AudioRecorder() {
    if (timer_) timer_->invalidate();
    // A recorder dropped while recording discards its file, and nobody is told.
    if (writer_) writer_->abort();
}

bool AudioRecorder::record() {
    if (recording_) return true;
    error_.clear();
    input_ = AudioInput::open(format_, &error_);
    if (input_) {
        MovieSettings settings;
        settings.container = containerName(FileType::AppleM4A);
        settings.video = false;
        settings.audio = true;
        settings.audioFormat = format_;
        writer_ = MovieWriter::create(path_, settings, &error_);
    }
    if (!input_ || !writer_) {
        input_.reset();
        std::weak_ptr<AudioRecorder> weak = weak_from_this();
        // Posted rather than called, so the caller has the false result before the callbacks run.
        // The weak pointer lets the recorder go in the meantime.
        foundation::dispatchMain([weak] { if (auto self = weak.lock()) self->finish(false); });
        return false;
    }
    recording_ = true;
    framesWritten_ = 0;
    std::weak_ptr<AudioRecorder> weak = weak_from_this();
    // At 44100 Hz each tick brings about 2205 frames, which fit in one block of drain().
    timer_ = foundation::RunLoop::main().schedule(0.05, true, [weak](foundation::Timer&) {
        if (auto self = weak.lock()) self->drain();
    });
    return true;
}

// Moves what the input captured into the file and the meters.
void AudioRecorder::drain() {
    if (!input_ || !writer_) return;
    const int ch = format_.channels;
    std::vector<float> block(static_cast<size_t>(4096) * ch);
    while (true) {
        int n = input_->pull(block.data(), 4096);
        if (n <= 0) break;
        if (!writer_->writeAudio(block.data(), n)) {
            error_ = writer_->lastError();
            break;
        }
        // Counted only after a successful write, so currentTime() and the meters cover what the
        // writer accepted.
        framesWritten_ += n;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < ch; ++c) {
                double v = block[static_cast<size_t>(i) * ch + c];
                sumSquares_[c] += v * v;
                peak_[c] = std::max(peak_[c], std::fabs(v));
            }
        meterFrames_ += n;
        // A short block means the input is empty for now.
        if (n < 4096) break;
    }
}

double AudioRecorder::currentTime() const { return static_cast<double>(framesWritten_) / format_.sampleRate; }

void AudioRecorder::updateMeters() {
    if (!meteringEnabled) return;
    // Fetches what arrived since the last timer tick, so the levels are current.
    if (recording_) drain();
    for (size_t c = 0; c < average_.size(); ++c) {
        // RMS is the root of the mean square: a full-scale sine has a mean square of 0.5, hence
        // about -3 dB. With no frames the division is skipped and the level is silence.
        average_[c] = meterFrames_ > 0 ? decibels(std::sqrt(sumSquares_[c] / static_cast<double>(meterFrames_))) : kSilence;
        peakPower_[c] = decibels(peak_[c]);
        sumSquares_[c] = peak_[c] = 0;
    }
    // Cleared after the loop because all channels divide by the same count.
    meterFrames_ = 0;
}

float AudioRecorder::averagePowerForChannel(int channel) const {
    return channel >= 0 && channel < static_cast<int>(average_.size()) ? average_[channel] : kSilence;
}

float AudioRecorder::peakPowerForChannel(int channel) const {
    return channel >= 0 && channel < static_cast<int>(peakPower_.size()) ? peakPower_[channel] : kSilence;
}

void AudioRecorder::stop() {
    if (!recording_) return;
    // The last captured samples must be taken while both input and writer are still open.
    drain();
    recording_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    input_.reset();
    // The writer's finish runs only when no error is pending and there is sound; otherwise the
    // file is aborted below.
    bool ok = error_.empty() && framesWritten_ > 0 && writer_->finish(&error_);
    if (!ok && error_.empty()) error_ = "Nothing was recorded";
    if (!ok) writer_->abort();
    writer_.reset();
    // Comes last: the writer is gone and recording_ is false, so a callback may call record()
    // again.
    finish(ok);
}

void AudioRecorder::finish(bool successfully) {
    auto self = shared_from_this();  // the delegate may let go of the recorder
    if (auto d = delegate.lock()) d->audioRecorderDidFinishRecording(*this, successfully);
    if (onFinish) onFinish(successfully);
}

}  // namespace media
