#pragma once
// Writes the slides into one movie: each slide one still picture that lasts
// the time of one slide, H.264 in a QuickTime file, no sound. The writer
// runs on the main run loop, one slide per pass, and never blocks it:
//
//   slide k: show(k); then, every 0.1 s, snapshot(k) until it answers a
//   picture. A slide whose picture has not come after 5 s is asked for once
//   more (requestAgain(k)); after 10 s the write stops.
//   append:  while the encoder is not ready, tried again every 0.1 s, at
//   most 30 times; a refusal or the 30th wait stops the write.
//
// The movie is written to a working file beside `path` and renamed over
// `path` only when complete; a write that stops leaves no file at `path`
// and calls the completion with false. The completion runs on the main
// run loop, once.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/media/AssetWriter.h"

namespace velta {

class SlideshowMovieWriter : public std::enable_shared_from_this<SlideshowMovieWriter> {
public:
    static constexpr double kPassInterval = 0.1;
    static constexpr double kRequestAgainAfter = 5;
    static constexpr double kPictureWaitLimit = 10;
    static constexpr int kAppendAttempts = 30;

    struct Slides {
        size_t count = 0;
        // Brings slide k on screen (the pager jumps to it).
        std::function<void(size_t k)> show;
        // The picture of slide k as it shows, or nullptr while it has none.
        std::function<graphics::ImagePtr(size_t k)> snapshot;
        // Asks the library for slide k's picture again.
        std::function<void(size_t k)> requestAgain;
    };
    // ok; the first slide's picture (the share screen's preview); why not.
    using Completion = std::function<void(bool ok, graphics::ImagePtr firstPicture, const std::string& error)>;

    static std::shared_ptr<SlideshowMovieWriter> make() {
        return std::shared_ptr<SlideshowMovieWriter>(new SlideshowMovieWriter());
    }
    ~SlideshowMovieWriter();

    // Starts writing `slides` into `path` at `pixels`, `secondsPerSlide` each.
    void start(const std::filesystem::path& path, foundation::Size pixels, double secondsPerSlide, Slides slides,
               Completion completion);
    // Stops at once: no file, no completion.
    void cancel();
    bool isWriting() const { return writing_; }
    std::string encoderPreset = "medium";

private:
    SlideshowMovieWriter() = default;
    void pass();
    void appendPicture();
    void nextSlide();
    void finish();
    void fail(const std::string& why);
    void schedule(void (SlideshowMovieWriter::*step)());
    void complete(bool ok, const std::string& error);

    std::filesystem::path path_, working_;
    Slides slides_;
    Completion completion_;
    double secondsPerSlide_ = 2;
    std::shared_ptr<media::AssetWriter> writer_;
    std::shared_ptr<foundation::Timer> timer_;
    graphics::ImagePtr picture_, first_;
    size_t current_ = 0;
    double waitingSince_ = -1;
    bool askedAgain_ = false;
    int appendAttempts_ = 0;
    bool writing_ = false;
};

}  // namespace velta
