#pragma once
// Movie frames at the head of a chain, with their movie time (Frame::time,
// seconds). The chain runs on a worker of the source's own (one frame at a
// time, in order, on the background pool), never on the main thread: the
// main thread only hands frames to the worker, and a view at the end of
// the chain (ui::LiveVideoView::input()) takes the finished picture from
// there. Several sources may run at once, each on its own worker.
//
// Two kinds:
// - a movie file, read as fast as it decodes: frames are decoded on the
//   background pool one at a time, the next one while the last goes
//   through the chain, and each goes through the chain before the next is
//   sent, so a movie writer at the end of the chain stays in step with the
//   source. Frames follow the track's frame grid (its nominal rate, 30 a
//   second when unknown), each decoded frame once. The completion runs
//   after the last frame has gone through. With a maximum frame size,
//   frames are decoded and scaled in one pass just large enough to cover
//   it (proportions kept, never grown).
// - a player item: the frame the item shows when processing starts (a
//   paused preview shows it), then every frame the player shows (a frame
//   tap), at the player's speed. A frame that arrives while the worker is still busy
//   replaces the one waiting, so a slow chain drops frames instead of
//   falling behind. The item composes its frames at the size the views
//   showing it ask for (setDisplaySize, which a LiveVideoView fed by this
//   source calls), on its own thread. The completion runs each time the
//   player reaches the end of the item. With the run loop's virtual clock
//   (tests) each frame is through the chain before the tap returns.
//
// The completion runs on the main thread with true at the end of the
// movie, false when the file could not be read (error() says why).
// endProcessing() waits for a frame in the chain to come out, so once it
// returns nothing more is sent and no completion runs; a source dropped
// while its worker runs is freed safely. Settings of the chain's filters
// and its targets change through changeChain() while the source runs.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/Output.h"
#include "platform/media/PlayerItem.h"

namespace imaging {

class MovieSource : public Output, public std::enable_shared_from_this<MovieSource> {
public:
    static std::shared_ptr<MovieSource> createWithPath(std::string path);
    static std::shared_ptr<MovieSource> createWithPlayerItem(media::PlayerItemPtr item);
    ~MovieSource() override;
    MovieSource(const MovieSource&) = delete;
    MovieSource& operator=(const MovieSource&) = delete;

    const std::string& path() const { return path_; }
    const media::PlayerItemPtr& playerItem() const { return item_; }

    // Starts sending frames: a file from its first frame, an item from the
    // next frame its player shows. False when already processing or when
    // the file cannot be opened (error() says why; no completion follows).
    bool startProcessing();
    // Stops sending frames (a file's decoding is dropped); returns once no
    // frame is in the chain any more. Main thread.
    void endProcessing();
    bool isProcessing() const { return processing_; }
    // Counts the starts and ends of processing; it moves as soon as an end
    // is asked for, before endProcessing() waits for the frame in the chain.
    // Any thread.
    uint64_t runCount() const { return generation_.load(); }

    // The pixels the picture is shown at (0 x 0: full size). A file's
    // frames are decoded to cover it from the next frame on; an item is
    // told it as one of the views drawing it. Main thread.
    void setDisplaySize(int pixelWidth, int pixelHeight);
    std::pair<int, int> displaySize() const { return {maxWidth_.load(), maxHeight_.load()}; }

    // Runs `change` (filter settings, targets) while no frame is in the
    // chain, then sends an item's latest frame through again, so a paused
    // preview shows the change.
    void changeChain(const std::function<void()>& change);
    void addTarget(std::shared_ptr<Input> target, int index = -1) override;
    void removeTarget(const std::shared_ptr<Input>& target) override;
    void removeAllTargets() override;

    // The time of the latest frame over the movie's duration, 0..1.
    double progress() const;
    const std::string& error() const { return error_; }
    std::function<void(bool finished)> completionBlock;

    // The latest frame sent (nullptr before the first).
    graphics::ImagePtr imageFromCurrentFramebuffer() override;

private:
    struct Decoder;
    struct Worker;
    struct Pending {
        graphics::ImagePtr image;
        double time = 0;
        uint64_t generation = 0;  // the run it was taken in
    };
    MovieSource();
    bool startFile();
    void startItem();
    void takeItemFrame(const graphics::ImagePtr& image, double time);
    void sendWaitingItemFrame();
    void runChain(uint64_t generation, const graphics::ImagePtr& image, double time);
    void finish(uint64_t generation, bool finished);

    std::string path_;
    media::PlayerItemPtr item_;
    std::shared_ptr<Decoder> decoder_;
    std::shared_ptr<Worker> worker_;
    std::thread::id creator_;
    int tapId_ = 0;
    int displayId_ = 0;
    foundation::ObserverToken endObserver_;
    bool processing_ = false;
    // Bumped by start and end: work for an older generation is dropped.
    std::atomic<uint64_t> generation_{0};
    std::atomic<int> maxWidth_{0}, maxHeight_{0};
    double duration_ = 0;
    // Held while a frame goes through the chain and while it changes.
    std::recursive_mutex chainMutex_;
    mutable std::mutex stateMutex_;  // guards what follows
    double lastTime_ = 0;
    graphics::ImagePtr lastFrame_;
    Pending waiting_;           // an item frame waiting for the worker
    bool itemJobQueued_ = false;
    std::string error_;
};

using MovieSourcePtr = std::shared_ptr<MovieSource>;

}  // namespace imaging
