/*
 * Passes frames through a gathering thread, several drawing threads and the caller of next(). The
 * gatherer walks the output times in order: a frame that comes decoded goes straight to ready_,
 * the others go through work_ to the drawers, which may finish out of order. ready_ is keyed by
 * frame index, so next() can restore the order. mutex_ guards ready_, nextOut_, stopped_ and
 * error_, and changed_ wakes whoever waits on them.
 */
#include "platform/media/ComposeStage.h"

#include <algorithm>

#include "platform/foundation/UsableCores.h"
#include "platform/media/FrameConverter.h"

namespace media {

ComposeStage::ComposeStage(std::unique_ptr<FrameCompositor> compositor, const TimeRange& range,
                           const Time& frameDuration, int width, int height, size_t capacity, int drawingThreads)
    : compositor_(std::move(compositor)), range_(range), frameDuration_(frameDuration), width_(width),
      height_(height), capacity_(std::max<size_t>(capacity, 1)), drawingThreads_(drawingThreads),
      work_(std::max<size_t>(capacity, 1)) {
    // A last frame that only partly fits still counts: 0.05 s at 1/30 s gives 2 frames, at 0 and
    // 0.033. The frame duration must be positive, or the loop would not end.
    for (Time out = Time::zero(); out < range_.duration; out = out + frameDuration_) ++frameCount_;
    if (drawingThreads_ <= 0) {
        // The encoder wants most of the cores this process may use;
        // drawing gets a share.
        auto cores = static_cast<int>(foundation::usableCoreCount());
        drawingThreads_ = std::clamp(cores / 3, 1, 4);
    }
}

ComposeStage::~ComposeStage() {
    // Must come before the joins, because the threads may be blocked waiting for room or for work.
    stop();
    if (gatherer_.joinable()) gatherer_.join();
    for (auto& t : drawers_) t.join();
}

void ComposeStage::start() {
    if (gatherer_.joinable()) return;
    gatherer_ = std::thread([this] { gatherLoop(); });
    for (int i = 0; i < drawingThreads_; ++i) drawers_.emplace_back([this] { drawLoop(); });
}

std::optional<ComposeStage::Frame> ComposeStage::next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || nextOut_ >= frameCount_ || ready_.count(nextOut_) > 0; });
    auto it = ready_.find(nextOut_);
    // Stopping does not discard a finished frame whose turn it is; the result is empty only when
    // that frame is missing.
    if (it == ready_.end()) return std::nullopt;
    Frame frame = std::move(it->second);
    ready_.erase(it);
    ++nextOut_;
    changed_.notify_all();  // room for one more
    return frame;
}

void ComposeStage::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
    work_.close();
}

std::string ComposeStage::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void ComposeStage::fail(const std::string& error) {
    {
        std::lock_guard lock(mutex_);
        // The first error wins. An empty message is replaced because callers tell failure from the
        // normal end by a non-empty error().
        if (error_.empty()) error_ = error.empty() ? "Cannot compose a frame" : error;
    }
    // Called after the lock is released, since stop() takes the same mutex.
    stop();
}

// Waits until frame `index` may be started: fewer than `capacity` frames
// are under way or waiting before it. False once stopped.
bool ComposeStage::waitForRoom(int64_t index) {
    std::unique_lock lock(mutex_);
    // With capacity 4 and nextOut_ 0, frames 0 to 3 may start and 4 waits until next() takes frame
    // 0. Counting from nextOut_ means the frame the caller waits for is never held back.
    changed_.wait(lock, [&] { return stopped_ || index < nextOut_ + static_cast<int64_t>(capacity_); });
    return !stopped_;
}

void ComposeStage::deliver(int64_t index, Frame frame) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        ready_.emplace(index, std::move(frame));
    }
    changed_.notify_all();
}

void ComposeStage::gatherLoop() {
    FrameConverter converter(width_, height_);
    Time out = Time::zero();
    for (int64_t k = 0; k < frameCount_; ++k, out = out + frameDuration_) {
        if (!waitForRoom(k)) return;
        Time t = range_.start + out;
        std::string error;
        if (auto decoded = compositor_->decodedFrameAt(t, &error)) {
            auto frame = converter.fromDecoded(decoded);
            if (!frame) return fail("Cannot convert a frame for the encoder");
            deliver(k, Frame{out, std::move(frame), false});
            continue;
        }
        // No frame and no error means that the frame has to be drawn.
        if (!error.empty()) return fail(error);
        Work work{k, {}, out};
        if (!compositor_->gather(t, &work.sources, &error)) return fail(error);
        if (!work_.push(std::move(work))) return;  // stopped
    }
    work_.close();  // the drawers finish what is queued
}

void ComposeStage::drawLoop() {
    FrameConverter converter(width_, height_);
    while (auto work = work_.pop()) {
        // Several drawers call this at once on the one compositor, possibly while the gatherer is
        // using it too.
        auto picture = compositor_->draw(work->sources);
        if (!picture) return fail("A frame could not be drawn");
        auto frame = converter.fromPicture(*picture);
        if (!frame) return fail("Cannot convert a frame for the encoder");
        deliver(work->index, Frame{work->time, std::move(frame), true});
    }
}

}  // namespace media
