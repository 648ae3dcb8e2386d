/*
 * Plays a file's first audio track while keeping time on the main run loop's clock rather than by
 * counting samples. The position is stored as a pair, file seconds and the clock reading they
 * belong to, and a timer set for the end of the track drives loops and finishing. Sound runs
 * beside this on the audio thread, where render pulls from the reader through a resampler. The
 * main thread touches the reader and resampler under the output's lock.
 */
#include "platform/media/AudioPlayer.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/AudioOutput.h"

namespace media {

using foundation::RunLoop;

std::shared_ptr<AudioPlayer> AudioPlayer::createWithContentsOfPath(const std::string& path, std::string* error) {
    auto asset = Asset::open(path, error);
    if (!asset) return nullptr;
    auto audio = asset->tracksWithMediaType(MediaType::Audio);
    if (audio.empty() || audio.front()->segments().empty()) {
        if (error) *error = "No sound in " + path;
        return nullptr;
    }
    std::shared_ptr<AudioPlayer> player(new AudioPlayer());
    player->path_ = path;
    player->stream_ = audio.front()->segments().front().streamIndex;
    player->duration_ = audio.front()->timeRange().end().seconds();
    if (player->duration_ <= 0) {
        if (error) *error = "The sound in " + path + " is empty";
        return nullptr;
    }
    // The source is added first because the channel tells whether a reader is needed at all. It
    // captures a raw pointer since the player owns the channel; a shared one would keep the player
    // alive.
    player->output_ = SharedAudioOutput::shared().addSource([raw = player.get()](float* out, int frames) { raw->render(out, frames); });
    if (!player->output_->isNullSink()) {
        player->reader_ = AudioSampleReader::open(path, player->stream_, AudioFormat{}, error);
        if (!player->reader_) return nullptr;
        player->resampler_ = std::make_unique<RateResampler>(AudioFormat{}.channels);
    }
    return player;
}

AudioPlayer::~AudioPlayer() {
    if (timer_) timer_->invalidate();
    output_.reset();  // the audio thread stops before the reader goes
}

double AudioPlayer::currentTime() const {
    if (!playing_) return position_;
    // From position 2, three clock seconds at rate 1.5 give 2 + 3 * 1.5 = 6.5.
    double t = position_ + (RunLoop::main().now() - anchorClock_) * effectiveRate();
    return std::clamp(t, 0.0, duration_);
}

void AudioPlayer::anchor() {
    position_ = currentTime();
    anchorClock_ = RunLoop::main().now();
}

bool AudioPlayer::play() {
    if (playing_) return true;
    // Without a fresh anchor the time spent paused would count as played.
    anchorClock_ = RunLoop::main().now();
    if (position_ >= duration_) position_ = 0;
    loopsLeft_ = numberOfLoops_;
    playing_ = true;
    restartSound();
    reschedule();
    return true;
}

void AudioPlayer::pause() {
    if (!playing_) return;
    // Must come before playing_ is cleared: after that currentTime() returns the old position_ and
    // the time played since the last anchor is lost.
    anchor();
    playing_ = false;
    restartSound();
    reschedule();
}

void AudioPlayer::stop() { pause(); }

void AudioPlayer::setNumberOfLoops(int loops) {
    numberOfLoops_ = std::max(loops, -1);
    loopsLeft_ = numberOfLoops_;
}

void AudioPlayer::setCurrentTime(double seconds) {
    position_ = std::clamp(seconds, 0.0, duration_);
    anchorClock_ = RunLoop::main().now();
    restartSound();
    reschedule();
}

void AudioPlayer::setVolume(float volume) {
    output_->withSourceLocked([&] { volume_ = std::clamp(volume, 0.f, 1.f); });
}

void AudioPlayer::setRate(double rate) {
    // Settles the time played so far at the old rate; otherwise the new rate would apply to it as
    // well.
    anchor();
    output_->withSourceLocked([&] { rate_ = std::clamp(rate, 0.5, 2.0); });
    reschedule();
}

void AudioPlayer::reschedule() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!playing_) return;
    // Reads position_ as it stands, so callers bring it up to date first. At second 4 of 10 with
    // rate 2 the timer fires in 3 seconds.
    double delay = (duration_ - position_) / effectiveRate();
    std::weak_ptr<AudioPlayer> weak = weak_from_this();
    timer_ = RunLoop::main().after(std::max(0.0, delay), [weak] { if (auto self = weak.lock()) self->loopEnded(); });
}

void AudioPlayer::loopEnded() {
    if (loopsLeft_ != 0) {
        // -1 is never counted down, so it loops on. The sound is not restarted here because render
        // wraps to the start by itself.
        if (loopsLeft_ > 0) --loopsLeft_;
        position_ = 0;
        anchorClock_ = RunLoop::main().now();
        reschedule();
        return;
    }
    playing_ = false;
    position_ = 0;
    restartSound();
    auto self = shared_from_this();  // the delegate may let go of the player
    if (auto d = delegate.lock()) d->audioPlayerDidFinishPlaying(*this, true);
    if (onFinish) onFinish(true);
}

void AudioPlayer::restartSound() {
    if (output_->isNullSink()) return;
    output_->withSourceLocked([&] {
        // The resampler is reset along with the seek so that nothing it holds from the old
        // position is heard.
        reader_->seek(Time::makeWithSeconds(position_, 44100));
        resampler_->reset();
    });
    output_->setPaused(!playing_);
}

// Audio thread: the file from the position on, looping while loops remain.
void AudioPlayer::render(float* out, int frames) {
    if (!reader_) return;
    auto pull = [this](float* dst, int n) {
        int got = reader_->read(dst, n);
        // When the file ends inside a block, the rest comes from its start: with 300 of 1000
        // frames read, 700 more follow. The offset counts two samples per frame.
        if (got < n && numberOfLoops_ != 0 && reader_->seek(Time::zero())) got += reader_->read(dst + got * 2, n - got);
        return got;
    };
    int got = resampler_->read(pull, out, frames, effectiveRate());
    for (int i = 0; i < got * 2; ++i) out[i] *= volume_;
}

}  // namespace media
