/*
 * Keeps an item's clock, loads its asset, and supplies its pictures and sound. Time is stored as
 * an anchor, position_ at clock time anchorClock_, from which currentTime() works out the present
 * at playRate_. For video, loading and seeking ask the pump for a frame and remember the
 * generation number it returns; the pump's answer is handed to the main thread, where only an
 * awaited number counts. settleSeek() then shows the frame, makes the item ready, tells the player
 * and runs the completion. seekAudio() and renderAudio() share the mixer across threads, so the
 * caller must keep them apart with the output's lock.
 */
#include "platform/media/PlayerItem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/FramePump.h"
#include "platform/media/Player.h"

namespace media {

using foundation::RunLoop;

namespace {

// How long the main thread waits for a frame it must show. The virtual
// clock (tests) stands still while the pump composes, so it waits for the
// frame; on the real clock the main thread also takes input and draws, so
// it waits briefly and then shows the frame composed last.
std::chrono::milliseconds framePatience() {
    using namespace std::chrono_literals;
    return RunLoop::main().usesVirtualClock() ? 20000ms : 200ms;
}

}  // namespace

PlayerItem::PlayerItem(AssetPtr asset, VideoCompositionPtr videoComposition, AudioMixPtr audioMix)
    : asset_(std::move(asset)), videoComposition_(std::move(videoComposition)), audioMix_(std::move(audioMix)) {}

PlayerItem::~PlayerItem() = default;

std::shared_ptr<PlayerItem> PlayerItem::createWithPath(const std::string& path) {
    std::shared_ptr<PlayerItem> item(new PlayerItem(nullptr, nullptr, nullptr));
    item->startLoading(path);
    return item;
}

// Even an asset already at hand is delivered through dispatchMain, so the caller can set
// onStatusChange first. Until then duration() is invalid.
std::shared_ptr<PlayerItem> PlayerItem::create(AssetPtr asset, VideoCompositionPtr videoComposition, AudioMixPtr audioMix) {
    std::shared_ptr<PlayerItem> item(new PlayerItem(nullptr, std::move(videoComposition), std::move(audioMix)));
    if (!asset) {
        std::weak_ptr<PlayerItem> weak = item;
        foundation::dispatchMain([weak] { if (auto self = weak.lock()) self->fail("No asset to play"); });
    } else {
        std::weak_ptr<PlayerItem> weak = item;
        foundation::dispatchMain([weak, asset] { if (auto self = weak.lock()) self->loaded(asset); });
    }
    return item;
}

void PlayerItem::startLoading(const std::string& path) {
    std::weak_ptr<PlayerItem> weak = weak_from_this();
    // Only opening the file happens in the background. The weak pointer is locked on the main
    // thread alone, so the item cannot be destroyed on the background one.
    foundation::dispatchBackground([weak, path] {
        std::string error;
        AssetPtr asset = Asset::open(path, &error);
        foundation::dispatchMain([weak, asset, error] {
            auto self = weak.lock();
            if (!self) return;
            if (asset) self->loaded(asset);
            else self->fail(error);
        });
    });
}

void PlayerItem::loaded(AssetPtr asset) {
    asset_ = std::move(asset);
    if (asset_->duration() <= Time::zero()) return fail("The asset holds no media");
    // A seek made before loading left its target in position_ without an upper limit, as the
    // duration was unknown; it is applied here.
    position_ = Time::min(position_, endTime());
    if (!hasVideo()) {
        status_ = PlayerItemStatus::ReadyToPlay;
        if (onStatusChange) onStatusChange(status_);
        if (auto player = player_.lock()) player->itemSettled();
        return;
    }
    pump_ = std::make_unique<FramePump>(asset_, videoComposition_);
    pump_->setMaximumSize(limit_.first, limit_.second);
    std::weak_ptr<PlayerItem> weak = weak_from_this();
    // Going through dispatchMain also means that pumpReady() runs after the seek() below has
    // stored its generation, even if the pump answers at once.
    pump_->onReady = [weak](uint64_t generation) {
        foundation::dispatchMain([weak, generation] { if (auto self = weak.lock()) self->pumpReady(generation); });
    };
    // The status stays Unknown until this first frame lands in settleSeek().
    seekGeneration_ = pump_->seek(position_, asset_->duration());
}

void PlayerItem::fail(const std::string& error) {
    // The first failure wins; later ones neither replace the error nor notify again.
    if (status_ == PlayerItemStatus::Failed) return;
    status_ = PlayerItemStatus::Failed;
    error_ = error;
    seekGeneration_ = 0;
    if (seekCompletion_) std::exchange(seekCompletion_, nullptr)(false);
    if (onStatusChange) onStatusChange(status_);
    if (auto player = player_.lock()) player->itemSettled();
}

bool PlayerItem::hasVideo() const { return asset_ && asset_->hasVideoTrack(); }

Time PlayerItem::duration() const { return asset_ ? asset_->duration() : Time::invalid(); }

// With a duration of 10 s, a forward end of 4 s gives 4 s and one of 12 s gives 10 s. A zero or
// non-numeric forward end counts as unset, and without an asset the result is invalid.
Time PlayerItem::endTime() const {
    Time d = duration();
    if (!d.isValid()) return d;
    return forwardEnd_.isNumeric() && forwardEnd_ > Time::zero() ? Time::min(forwardEnd_, d) : d;
}

void PlayerItem::setForwardPlaybackEndTime(const Time& t) {
    forwardEnd_ = t;
    // The player must look again at whether it has ended and when its next event is due.
    if (auto player = player_.lock()) player->itemSettled();
}

// Anchored at 2 s when the clock read 100, at rate 1.5, the item is at 2 + 2 x 1.5 = 5 s when the
// clock reads 102. The result stops at the end time, as the timer that ends playback may run late.
Time PlayerItem::currentTime() const {
    if (playRate_ <= 0) return position_;
    double elapsed = RunLoop::main().now() - anchorClock_;
    if (elapsed <= 0) return position_;
    Time t = position_ + Time::makeWithSeconds(elapsed * playRate_, 90000);
    Time end = endTime();
    return end.isValid() ? Time::min(t, end) : t;
}

void PlayerItem::anchorAt(const Time& t) {
    position_ = t;
    anchorClock_ = RunLoop::main().now();
}

// Moves the anchor along the line it already lies on, so a late timer loses no time. From 1 s at
// clock 50 and rate 2, going to 1.5 s puts the anchor at clock 50.25; if the clock already reads
// 50.3, currentTime() still gives 1.6 s.
void PlayerItem::advanceAnchorTo(const Time& t) {
    if (playRate_ <= 0) return anchorAt(t);
    anchorClock_ += (t - position_).seconds() / playRate_;
    position_ = t;
}

void PlayerItem::setPlayRate(double rate) {
    // Must come before the new rate is stored, since currentTime() has to count the time elapsed
    // so far at the old one.
    anchorAt(currentTime());
    playRate_ = rate;
}

void PlayerItem::seekToTime(const Time& target, std::function<void(bool)> completion) {
    // A newer seek ends the pending one with false. The member is emptied before the call, so a
    // completion that seeks again does not find itself still stored.
    if (seekCompletion_) std::exchange(seekCompletion_, nullptr)(false);
    if (status_ == PlayerItemStatus::Failed || !target.isNumeric()) {
        if (completion) foundation::dispatchMain([completion] { completion(false); });
        return;
    }
    Time t = Time::max(target, Time::zero());
    // The limit is the duration, not endTime(), so a seek may land beyond the forward end.
    if (asset_) t = Time::min(t, asset_->duration());
    anchorAt(t);
    seekCompletion_ = std::move(completion);
    // The pump is about to compose a new frame anyway, so a pending recomposition for a new size
    // is dropped.
    refreshGeneration_ = 0;
    if (pump_) {
        seekGeneration_ = pump_->seek(t, asset_->duration());
        if (RunLoop::main().usesVirtualClock()) {
            // Tests: the landing is queued before this returns, so advancing
            // the clock never races the decoder.
            pump_->frameAt(t, framePatience());
            std::weak_ptr<PlayerItem> weak = weak_from_this();
            // The pump's own callback may report the same generation. Whichever comes second finds
            // seekGeneration_ already 0 and does nothing.
            foundation::dispatchMain([weak, g = seekGeneration_] { if (auto self = weak.lock()) self->pumpReady(g); });
        }
    }
    auto player = player_.lock();
    if (player) player->itemSeekStarted();
    if (!pump_ && asset_) {
        // Nothing to decode first: the seek lands on the next turn.
        std::weak_ptr<PlayerItem> weak = weak_from_this();
        // Marks a landing as pending. Without a pump there are no real generations it could be
        // confused with.
        seekGeneration_ = 1;
        foundation::dispatchMain([weak] { if (auto self = weak.lock()) self->settleSeek(true); });
    }
}

// Sorts the pump's answers. A recomposition for a new size only swaps the picture; a seek goes on
// to settleSeek(). A number matching neither belongs to a superseded request and is ignored.
void PlayerItem::pumpReady(uint64_t generation) {
    if (pump_ && generation == refreshGeneration_ && seekGeneration_ == 0) {
        refreshGeneration_ = 0;
        if (pump_->failed()) return fail(pump_->error());
        showFrameAt(currentTime(), false);
        return;
    }
    if (generation != seekGeneration_ || !pump_) return;
    if (pump_->failed()) return fail(pump_->error());
    settleSeek(true);
}

// The order matters. The generation is cleared first, so the player can start time again; the
// clock is anchored anew, so time spent decoding does not count as playback; the frame comes
// before the player's observers, and the completion runs last, when everything is in place.
void PlayerItem::settleSeek(bool finished) {
    seekGeneration_ = 0;
    anchorAt(position_);
    if (pump_) showFrameAt(position_, false);
    if (status_ == PlayerItemStatus::Unknown) {
        status_ = PlayerItemStatus::ReadyToPlay;
        if (onStatusChange) onStatusChange(status_);
    }
    if (auto player = player_.lock()) player->itemSettled();
    if (seekCompletion_) std::exchange(seekCompletion_, nullptr)(finished);
}

Time PlayerItem::nextFrameTime(const Time& t) const {
    // Infinity drops out when the player takes the earliest event, and makes frameAfter() fall
    // back to sixty a second.
    return pump_ ? pump_->nextFrameTime(t) : Time::positiveInfinity();
}

bool PlayerItem::showFrameAt(const Time& t, bool wait) {
    // True lets an item without a picture end at once, with no last frame to wait for.
    if (!pump_) return true;
    auto frame = pump_->frameAt(t, wait ? framePatience() : std::chrono::milliseconds::zero());
    // The same image again does not reach the taps, but the caller still learns whether the frame
    // is settled.
    if (!frame.image || frame.image == currentFrame_) return frame.settled;
    currentFrame_ = frame.image;
    currentFrameTime_ = frame.time;
    auto taps = taps_;  // a tap may add or remove taps
    // Walks the copy but checks the live map: a tap removed meanwhile is skipped, and one added
    // meanwhile waits for the next frame.
    for (auto& [id, tap] : taps)
        if (taps_.count(id)) tap(currentFrame_, currentFrameTime_);
    return frame.settled;
}

int PlayerItem::addFrameTap(FrameTap tap) {
    int id = nextTapId_++;
    taps_[id] = std::move(tap);
    return id;
}

void PlayerItem::removeFrameTap(int id) { taps_.erase(id); }

int PlayerItem::addDisplaySize(int pixelWidth, int pixelHeight) {
    int id = nextDisplayId_++;
    // At least 1 each way, so a limit of 0 x 0 arises only when no display is registered.
    displaySizes_[id] = {std::max(pixelWidth, 1), std::max(pixelHeight, 1)};
    applyDisplaySizes();
    return id;
}

void PlayerItem::setDisplaySize(int id, int pixelWidth, int pixelHeight) {
    auto it = displaySizes_.find(id);
    if (it == displaySizes_.end()) return;
    it->second = {std::max(pixelWidth, 1), std::max(pixelHeight, 1)};
    applyDisplaySizes();
}

void PlayerItem::removeDisplaySize(int id) {
    if (displaySizes_.erase(id)) applyDisplaySizes();
}

// Frames cover the largest box any view draws. When that changes while
// paused, the frame on show is composed again (unless a seek is composing
// a new one anyway); while playing, the next frames come at the new size.
void PlayerItem::applyDisplaySizes() {
    // Each side is maximised by itself: views of 1920 x 1080 and 1080 x 1920 give 1920 x 1920.
    std::pair<int, int> limit{0, 0};
    for (const auto& [id, size] : displaySizes_)
        limit = {std::max(limit.first, size.first), std::max(limit.second, size.second)};
    if (limit == limit_) return;
    limit_ = limit;
    if (!pump_) return;
    pump_->setMaximumSize(limit_.first, limit_.second);
    if (seekGeneration_ == 0 && playRate_ == 0 && status_ == PlayerItemStatus::ReadyToPlay)
        refreshGeneration_ = pump_->seek(currentTime(), asset_->duration());
}

void PlayerItem::seekAudio(const Time& t, AudioFormat format) {
    // No mixer is made without an audio track, and renderAudio() then leaves the buffer untouched.
    if (!asset_ || asset_->tracksWithMediaType(MediaType::Audio).empty()) return;
    // The mixer is built on first use and again when the output's format changes; otherwise it is
    // only repositioned.
    if (!mixer_ || !(mixer_->format() == format)) {
        mixer_ = std::make_unique<AudioMixer>(asset_, audioMix_, format);
        resampler_ = std::make_unique<RateResampler>(format.channels);
    }
    mixer_->seek(t);
    // Drops what the resampler still holds from the old position, which would otherwise be heard
    // after the jump.
    resampler_->reset();
}

void PlayerItem::renderAudio(float* out, int frames, double rate, float volume) {
    if (!mixer_) return;
    auto pull = [this](float* dst, int n) { return mixer_->read(dst, n) ? n : 0; };
    int got = resampler_->read(pull, out, frames, rate);
    const int ch = mixer_->format().channels;
    // Samples are interleaved, so 512 stereo frames are 1024 values. Only the frames actually
    // delivered are scaled, which may be fewer than asked for.
    for (int i = 0; i < got * ch; ++i) out[i] *= volume;
}

}  // namespace media
