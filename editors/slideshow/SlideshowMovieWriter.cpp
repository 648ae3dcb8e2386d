/*
 * Makes the movie as a relay of short steps on the main run loop: start opens the encoder, then
 * nextSlide, pass and appendPicture repeat for each slide until finish closes the file. The steps
 * share current_, picture_ and timer_, and each one sets up the next. Timed steps hold only a weak
 * pointer and do nothing once writing_ is false. Success and failure both end in complete, while
 * cancel ends the run without it.
 */
#include "editors/slideshow/SlideshowMovieWriter.h"

#include <system_error>

#include "editors/slideshow/SlideshowRules.h"
#include "platform/foundation/Log.h"

namespace velta {

namespace fs = std::filesystem;

SlideshowMovieWriter::~SlideshowMovieWriter() {
    if (timer_) timer_->invalidate();
    if (writer_ && writing_) writer_->cancelWriting();
}

void SlideshowMovieWriter::start(const fs::path& path, foundation::Size pixels, double secondsPerSlide, Slides slides,
                                 Completion completion) {
    path_ = path;
    working_ = path;
    // Appends to the whole name, so final_slideshow.mp4 is written as
    // final_slideshow.mp4.writing.mov in the same folder.
    working_ += ".writing.mov";
    slides_ = std::move(slides);
    completion_ = std::move(completion);
    secondsPerSlide_ = SlideshowRules::roundedSlideSeconds(secondsPerSlide);
    current_ = 0;
    first_.reset();
    writing_ = true;
    std::error_code ec;
    // The old movie goes before anything can fail, so a stopped write cannot leave an earlier
    // result behind. The error code overload keeps a missing file from throwing.
    fs::remove(path_, ec);
    fs::remove(working_, ec);
    foundation::logLine("Start building video from defined frames.");
    std::string error;
    writer_ = media::AssetWriter::create(working_.string(), media::FileType::QuickTimeMovie, &error);
    // A failure inside start runs the completion before start returns, so the caller must be ready
    // for it by then.
    if (!writer_) return fail("the movie file could not be made: " + error);
    media::VideoSettings settings;
    settings.width = int(pixels.width);
    settings.height = int(pixels.height);
    settings.preset = encoderPreset;
    writer_->setVideoSettings(settings);
    if (slides_.count == 0 || settings.width < 2 || settings.height < 2) return fail("nothing to write");
    if (!writer_->startWriting()) return fail("the movie could not be started: " + writer_->error());
    writer_->startSessionAtSourceTime(media::Time::zero());
    nextSlide();
}

void SlideshowMovieWriter::cancel() {
    if (!writing_) return;
    // Cleared first because a finishWriting callback may still arrive; it sees false and neither
    // renames nor completes.
    writing_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (writer_) writer_->cancelWriting();
    writer_.reset();
    std::error_code ec;
    fs::remove(working_, ec);
    completion_ = nullptr;
}

void SlideshowMovieWriter::schedule(void (SlideshowMovieWriter::*step)()) {
    // The weak pointer lets the owner end the work by dropping the writer. shared_from_this needs
    // a shared owner, which make() provides.
    std::weak_ptr<SlideshowMovieWriter> weak = shared_from_this();
    timer_ = foundation::RunLoop::main().after(kPassInterval, [weak, step] {
        if (auto me = weak.lock(); me && me->writing_) ((*me).*step)();
    });
}

// The pager is moved to the slide; its picture is taken on the next pass,
// once the slide has been laid out.
void SlideshowMovieWriter::nextSlide() {
    // -1 means no wait has begun; the clock starts at the first pass that gets no picture, not
    // here.
    waitingSince_ = -1;
    askedAgain_ = false;
    if (slides_.show) slides_.show(current_);
    std::weak_ptr<SlideshowMovieWriter> weak = shared_from_this();
    timer_ = foundation::RunLoop::main().after(0, [weak] {
        if (auto me = weak.lock(); me && me->writing_) me->pass();
    });
}

void SlideshowMovieWriter::pass() {
    picture_ = slides_.snapshot ? slides_.snapshot(current_) : nullptr;
    if (!picture_) {
        double now = foundation::RunLoop::main().now();
        if (waitingSince_ < 0) waitingSince_ = now;
        double waited = now - waitingSince_;
        // The small tolerance lets a wait that sums to just under 10 s count as 10 instead of
        // costing another pass.
        if (waited >= kPictureWaitLimit - 1e-9)
            return fail("slide " + std::to_string(current_ + 1) + " has no picture");
        if (!askedAgain_ && waited >= kRequestAgainAfter - 1e-9) {
            askedAgain_ = true;
            if (slides_.requestAgain) slides_.requestAgain(current_);
        }
        return schedule(&SlideshowMovieWriter::pass);
    }
    if (current_ == 0) first_ = picture_;
    appendAttempts_ = 0;
    appendPicture();
}

void SlideshowMovieWriter::appendPicture() {
    if (!writer_->isReadyForMoreMediaData()) {
        foundation::logLine("adaptor not ready " + std::to_string(current_) + ", " + std::to_string(appendAttempts_));
        // Counting before the test makes the 30th busy answer fail, after 29 retries or about 2.9
        // s. picture_ is kept between retries, so no new snapshot is taken.
        if (++appendAttempts_ >= kAppendAttempts) return fail("the encoder did not take slide " + std::to_string(current_ + 1));
        return schedule(&SlideshowMovieWriter::appendPicture);
    }
    // Each time is worked out from the slide's index, not added up, so rounding does not build up.
    // At 2 s per slide, index 2 starts at 120/30 = 4 s.
    media::Time at(SlideshowRules::slideStartFrames(secondsPerSlide_, current_), SlideshowRules::kFramesPerSecond);
    bool appended = writer_->appendImage(*picture_, at);
    picture_.reset();
    if (!appended) return fail("the encoder refused slide " + std::to_string(current_ + 1) + ": " + writer_->error());
    if (++current_ >= slides_.count) return finish();
    nextSlide();
}

void SlideshowMovieWriter::finish() {
    writer_->markAsFinished();
    // A picture has no length of its own, so the session's end gives the last one its time: three
    // slides of 2 s end at 180/30 = 6 s.
    writer_->endSessionAtSourceTime(
        media::Time(SlideshowRules::slideStartFrames(secondsPerSlide_, slides_.count), SlideshowRules::kFramesPerSecond));
    foundation::logLine("Write Ended");
    std::weak_ptr<SlideshowMovieWriter> weak = shared_from_this();
    auto writer = writer_;
    // The captured writer stays alive for the status check even if this object is gone. The result
    // is handed to the main run loop, where the other steps use the same fields.
    writer_->finishWriting([weak, writer] {
        foundation::RunLoop::main().async([weak, writer] {
            auto me = weak.lock();
            if (!me || !me->writing_) return;
            if (writer->status() != media::AssetWriterStatus::Completed) return me->fail(writer->error());
            std::error_code ec;
            fs::rename(me->working_, me->path_, ec);
            if (ec) return me->fail("the movie could not be put in place: " + ec.message());
            me->complete(true, "");
        });
    });
}

void SlideshowMovieWriter::fail(const std::string& why) {
    foundation::logLine("Slideshow movie not written: " + why);
    if (timer_) timer_->invalidate();
    if (writer_) writer_->cancelWriting();
    std::error_code ec;
    fs::remove(working_, ec);
    complete(false, why);
}

void SlideshowMovieWriter::complete(bool ok, const std::string& error) {
    writing_ = false;
    timer_.reset();
    writer_.reset();
    // Moved out and the state cleared before the call, so the completion sees isWriting() false
    // and may start another write on this object.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    auto first = ok ? first_ : nullptr;
    first_.reset();
    if (completion) completion(ok, first, error);
}

}  // namespace velta
