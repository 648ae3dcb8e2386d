#pragma once
// The composing stage of a re-encoding export. One thread decodes the
// sources of the frames of a time range in order; frames that show one
// source frame untouched are handed on as decoded, without drawing, and
// the others are drawn by a few worker threads at once and turned into
// the encoder's form. next() gives the frames back in order while the
// caller encodes. At most `capacity` frames are under way or waiting at
// any time, whatever the length of the range. Not part of the layer's
// public API.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    // before the range's end, `width` x `height`, drawn by `drawingThreads`
    // threads; 0: a third of the cores the process may use (affinity and
    // CPU quota, foundation::usableCoreCount), 1 to 4.
    ComposeStage(std::unique_ptr<FrameCompositor> compositor, const TimeRange& range, const Time& frameDuration,
                 int width, int height, size_t capacity = 4, int drawingThreads = 0);
    // Stops composing and waits for the threads.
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
    struct Work {
        int64_t index = 0;
        FrameCompositor::Sources sources;
        Time time;
    };
    void gatherLoop();
    void drawLoop();
    bool waitForRoom(int64_t index);
    void deliver(int64_t index, Frame frame);
    void fail(const std::string& error);

    std::unique_ptr<FrameCompositor> compositor_;
    TimeRange range_;
    Time frameDuration_;
    int width_, height_;
    size_t capacity_;
    int drawingThreads_;
    int64_t frameCount_ = 0;
    BoundedQueue<Work> work_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int64_t, Frame> ready_;  // finished frames not yet taken
    int64_t nextOut_ = 0;             // the frame next() gives next
    bool stopped_ = false;
    std::string error_;
    std::thread gatherer_;
    std::vector<std::thread> drawers_;
};

}  // namespace media
