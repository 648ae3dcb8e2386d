#include "platform/media/FramePump.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/media/FrameCompositor.h"

namespace media {

namespace {

// The frame duration the compositor uses for `asset` without a video
// composition: the first video track's rate, 30 a second when unknown.
Time defaultFrameDuration(const Asset& asset) {
    auto video = asset.tracksWithMediaType(MediaType::Video);
    float fps = video.empty() ? 0 : video.front()->nominalFrameRate;
    if (fps > 0 && std::fabs(fps - std::round(fps)) < 0.01) return Time(1, static_cast<int32_t>(std::lround(fps)));
    if (fps > 0) return Time::makeWithSeconds(1.0 / fps, 600);
    return Time(1, 30);
}

}  // namespace

FramePump::FramePump(AssetPtr asset, VideoCompositionPtr videoComposition, size_t capacity)
    : asset_(std::move(asset)), videoComposition_(std::move(videoComposition)), capacity_(std::max<size_t>(capacity, 1)) {
    // A movie stored turned shows upright; one stored upright keeps the
    // compositor's own plain frames (decoded straight to the size asked).
    if (!videoComposition_ && !asset_->preferredTransform().isIdentity())
        videoComposition_ = VideoComposition::withPropertiesOfAsset(*asset_);
    frameDuration_ = videoComposition_ ? videoComposition_->frameDuration : defaultFrameDuration(*asset_);
    if (!frameDuration_.isNumeric() || frameDuration_ <= Time::zero()) frameDuration_ = Time(1, 30);
    next_ = end_ = asked_ = Time::zero();
    thread_ = std::thread([this] { run(); });
}

FramePump::~FramePump() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        noteDemand();
    }
    changed_.notify_all();
    thread_.join();
}

Time FramePump::nextFrameTime(const Time& t) const {
    double fd = frameDuration_.seconds();
    auto k = static_cast<int64_t>(std::floor(t.seconds() / fd + 1e-9));
    Time next(frameDuration_.value * (k + 1), frameDuration_.timescale);
    while (next <= t) next = next + frameDuration_;
    return next;
}

Time FramePump::frameTimeAtOrBefore(const Time& t) const {
    auto k = static_cast<int64_t>(std::floor(t.seconds() / frameDuration_.seconds() + 1e-9));
    Time at(frameDuration_.value * std::max<int64_t>(k, 0), frameDuration_.timescale);
    while (at > t && at > Time::zero()) at = at - frameDuration_;
    return at;
}

uint64_t FramePump::seek(const Time& t, const Time& end) {
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        current_ = {};
        next_ = asked_ = t;
        end_ = end;
        generation = ++generation_;
        announced_ = false;
        composed_ = false;
        noteDemand();
    }
    changed_.notify_all();
    return generation;
}

void FramePump::setMaximumSize(int width, int height) {
    std::lock_guard lock(mutex_);
    maxWidth_ = std::max(width, 0);
    maxHeight_ = std::max(height, 0);
}

bool FramePump::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

std::string FramePump::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

// Whether the pump has a frame to compose.
bool FramePump::wanted() const {
    return !stop_ && !failed_ && queue_.size() < capacity_ && (next_ < end_ || !announced_);
}

// Counts the pump as background work for as long as a frame is wanted.
void FramePump::noteDemand() {
    if (!wanted())
        demand_.reset();
    else if (!demand_)
        demand_ = std::make_unique<foundation::BackgroundWork>();
}

// Whether the frame for `t` is known: a later frame is waiting, or the
// pump will compose nothing at or before `t` any more.
bool FramePump::settled(const Time& t) const {
    if (failed_) return true;
    return composed_ && (!queue_.empty() || next_ > t || next_ >= end_);
}

void FramePump::takeUpTo(const Time& t) {
    bool took = false;
    while (!queue_.empty() && queue_.front().time <= t) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        took = true;
    }
    if (!took) return;
    // The pump sleeps while the queue is full: tell it there is room, or
    // a wait for a later frame waits for nothing.
    noteDemand();
    changed_.notify_all();
}

FramePump::Frame FramePump::frameAt(const Time& t, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    asked_ = t;
    takeUpTo(t);
    if (patience > std::chrono::milliseconds::zero())
        changed_.wait_for(lock, patience, [&] {
            takeUpTo(t);
            return settled(t) || stop_;
        });
    Frame frame = current_;
    frame.settled = settled(t);
    return frame;
}

void FramePump::run() {
    FrameCompositor compositor(asset_, videoComposition_);
    compositor.setPreviewDecoding(true);
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stop_ || wanted(); });
        if (stop_) return;
        foundation::BackgroundWork working;  // until this frame is queued
        uint64_t generation = generation_;
        if (composed_ && queue_.empty() && next_ < end_) {
            // Behind the clock: frames before the one due now would be
            // dropped unseen, so compose that one (the frames between are
            // only decoded, never converted).
            const Time due = frameTimeAtOrBefore(asked_);
            if (due > next_ && due < end_) next_ = due;
        }
        // The very end shows the last frame.
        Time at = next_ < end_ ? next_ : end_ - Time(1, 1000);
        const int maxWidth = maxWidth_, maxHeight = maxHeight_;
        lock.unlock();
        std::string error;
        auto image = compositor.frameAt(Time::max(at, Time::zero()), maxWidth, maxHeight, &error);
        lock.lock();
        if (generation != generation_) continue;  // sought meanwhile
        if (!image) {
            failed_ = true;
            error_ = error.empty() ? "Cannot compose a frame" : error;
        } else {
            queue_.push_back({next_, std::move(image)});
            composed_ = true;
            next_ = next_ < end_ ? nextFrameTime(next_) : end_;
            if (next_ > end_) next_ = end_;
        }
        noteDemand();
        changed_.notify_all();
        if (!announced_) {
            announced_ = true;
            auto ready = onReady;
            lock.unlock();
            if (ready) ready(generation);
            lock.lock();
        }
    }
}

}  // namespace media
