#include "platform/media/ComposeStage.h"

#include "platform/media/FrameConverter.h"

namespace media {

ComposeStage::ComposeStage(std::unique_ptr<FrameCompositor> compositor, const TimeRange& range,
                           const Time& frameDuration, int width, int height, size_t capacity)
    : compositor_(std::move(compositor)), range_(range), frameDuration_(frameDuration), width_(width),
      height_(height), queue_(capacity) {
    for (Time out = Time::zero(); out < range_.duration; out = out + frameDuration_) ++frameCount_;
}

ComposeStage::~ComposeStage() {
    stop();
    if (thread_.joinable()) thread_.join();
}

void ComposeStage::start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

std::optional<ComposeStage::Frame> ComposeStage::next() { return queue_.pop(); }

void ComposeStage::stop() { queue_.close(); }

std::string ComposeStage::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void ComposeStage::fail(const std::string& error) {
    {
        std::lock_guard lock(mutex_);
        error_ = error.empty() ? "Cannot compose a frame" : error;
    }
    queue_.close();
}

void ComposeStage::run() {
    FrameConverter converter(width_, height_);
    Time out = Time::zero();
    for (int64_t k = 0; k < frameCount_; ++k, out = out + frameDuration_) {
        Time t = range_.start + out;
        std::string error;
        Frame frame{out, nullptr, false};
        if (auto decoded = compositor_->decodedFrameAt(t, &error)) {
            frame.frame = converter.fromDecoded(decoded);
        } else if (error.empty()) {
            auto picture = compositor_->frameAt(t, &error);
            if (!picture) return fail(error);
            frame.frame = converter.fromPicture(*picture);
            frame.drawn = true;
        }
        if (!frame.frame) return fail(error.empty() ? "Cannot convert a frame for the encoder" : error);
        if (!queue_.push(std::move(frame))) return;  // stopped
    }
    queue_.close();
}

}  // namespace media
