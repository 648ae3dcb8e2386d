#pragma once
// The composing stage of a re-encoding export: on a thread of its own it
// composes the frames of a time range in order (decoding its sources as
// it goes) and turns them into the encoder's form, while the caller
// encodes the frames before them. A frame that shows one source frame
// untouched is handed on as decoded, without drawing. At most `capacity`
// frames wait between the two, whatever the length of the range. Not
// part of the layer's public API.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/media/BoundedQueue.h"
#include "platform/media/FrameCompositor.h"
#include "platform/media/TimeRange.h"

struct AVFrame;

namespace media {

class ComposeStage {
public:
    struct Frame {
        Time time;                      // output time, from 0
        std::shared_ptr<AVFrame> frame; // YUV 4:2:0 of the stage's size
        bool drawn = false;             // composed, rather than a source frame handed on
    };

    // Frames at range.start + k * frameDuration for every k that starts
    // before the range's end, `width` x `height`.
    ComposeStage(std::unique_ptr<FrameCompositor> compositor, const TimeRange& range, const Time& frameDuration,
                 int width, int height, size_t capacity = 4);
    // Stops composing and waits for the thread.
    ~ComposeStage();
    ComposeStage(const ComposeStage&) = delete;
    ComposeStage& operator=(const ComposeStage&) = delete;

    void start();
    // The next frame in order; nothing after the last one, after stop(),
    // or when a frame could not be composed (error() says why).
    std::optional<Frame> next();
    void stop();
    std::string error() const;
    // How many frames the range gives.
    int64_t frameCount() const { return frameCount_; }

private:
    void run();
    void fail(const std::string& error);
    std::unique_ptr<FrameCompositor> compositor_;
    TimeRange range_;
    Time frameDuration_;
    int width_, height_;
    int64_t frameCount_ = 0;
    BoundedQueue<Frame> queue_;
    mutable std::mutex mutex_;
    std::string error_;
    std::thread thread_;
};

}  // namespace media
