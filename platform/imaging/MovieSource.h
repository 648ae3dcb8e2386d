#pragma once
// Movie frames at the head of a chain, sent to the targets on the main
// thread with their movie time (Frame::time, seconds).
//
// Two kinds:
// - a movie file, read as fast as it decodes: frames are decoded on the
//   background pool one at a time, the next one while the last goes
//   through the chain, and each goes through the chain before the next is
//   sent, so a movie writer at the end of the chain stays in step with the
//   source. Frames follow the track's frame grid (its
//   nominal rate, 30 a second when unknown), each decoded frame once.
//   The completion runs after the last frame has gone through.
// - a player item: every frame the player shows (a frame tap), at the
//   player's speed. The completion runs each time the player reaches the
//   end of the item.
//
// The completion runs on the main thread with true at the end of the
// movie, false when the file could not be read (error() says why). After
// endProcessing() nothing more is sent and no completion runs.

#include <functional>
#include <memory>
#include <string>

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
    // Stops sending frames (a file's decoding is dropped).
    void endProcessing();
    bool isProcessing() const { return processing_; }

    // The time of the latest frame over the movie's duration, 0..1.
    double progress() const;
    const std::string& error() const { return error_; }
    std::function<void(bool finished)> completionBlock;

    // The latest frame sent (nullptr before the first).
    graphics::ImagePtr imageFromCurrentFramebuffer() override { return lastFrame_; }

private:
    struct Decoder;
    MovieSource() = default;
    bool startFile();
    void decodeNext(uint64_t generation);
    void deliver(uint64_t generation, const graphics::ImagePtr& image, double time, bool failed);
    void sendMovieFrame(const graphics::ImagePtr& image, double time);
    void finish(bool finished);

    std::string path_;
    media::PlayerItemPtr item_;
    std::shared_ptr<Decoder> decoder_;
    int tapId_ = 0;
    foundation::ObserverToken endObserver_;
    bool processing_ = false;
    uint64_t generation_ = 0;  // bumped by start and end: late decodes are dropped
    double duration_ = 0;
    double lastTime_ = 0;
    graphics::ImagePtr lastFrame_;
    std::string error_;
};

using MovieSourcePtr = std::shared_ptr<MovieSource>;

}  // namespace imaging
