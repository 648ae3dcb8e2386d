#include "platform/imaging/MovieSource.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <thread>

#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/FrameCompositor.h"
#include "platform/media/VideoFrameReader.h"

namespace imaging {

// Runs a source's jobs one at a time, in posting order, on the background
// pool; no pool thread waits while the source has nothing to do.
struct MovieSource::Worker {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<foundation::Task> jobs;
    bool running = false;

    static void post(const std::shared_ptr<Worker>& worker, foundation::Task job) {
        {
            std::lock_guard lock(worker->mutex);
            worker->jobs.push_back(std::move(job));
            if (worker->running) return;
            worker->running = true;
        }
        foundation::dispatchBackground([worker] { worker->drain(); });
    }

    void drain() {
        for (;;) {
            foundation::Task job;
            {
                std::lock_guard lock(mutex);
                if (jobs.empty()) {
                    running = false;
                    idle.notify_all();
                    return;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }

    void waitIdle() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] { return !running && jobs.empty(); });
    }
};

// A file's video track read frame by frame on the background pool, at most
// two frames ahead of the chain.
struct MovieSource::Decoder {
    std::unique_ptr<media::VideoFrameReader> reader;
    media::TrackSegment segment;
    media::Time frameDuration;
    int64_t index = 0;          // the next grid point
    media::Time lastFrameTime;  // source time of the frame sent last
    std::atomic<int> maxWidth{0}, maxHeight{0};
    std::atomic<bool> cancelled{false};

    std::mutex mutex;    // guards the two below
    int queued = 0;      // decoded, not through the chain yet
    bool decoding = false;

    // The next frame not sent yet; nullptr at the end. `time` is its time
    // on the movie's timeline, in seconds.
    graphics::ImagePtr next(double& time) {
        for (;;) {
            media::Time t = segment.target.start + media::Time(frameDuration.value * index, frameDuration.timescale);
            if (t >= segment.target.end()) return nullptr;
            ++index;
            int w = 0, h = 0;
            const int boxWidth = maxWidth.load(), boxHeight = maxHeight.load();
            if (boxWidth > 0 && boxHeight > 0)
                media::FrameCompositor::coveringSize(reader->width(), reader->height(), boxWidth, boxHeight, &w, &h);
            auto image = reader->frameAt(segment.sourceTimeAt(t), w, h);
            if (!image) return nullptr;
            media::Time shown = reader->lastFrameTime();
            if (lastFrameTime.isValid() && shown == lastFrameTime) continue;  // the same frame on the next grid point
            lastFrameTime = shown;
            time = (segment.target.start + (shown - segment.source.start)).seconds();
            return image;
        }
    }

    // Decodes on the pool until two frames wait for the chain or the movie
    // ends; each frame's chain job lets decoding go on.
    static void run(const std::shared_ptr<Decoder>& decoder, const std::shared_ptr<Worker>& worker,
                    std::weak_ptr<MovieSource> source, uint64_t generation) {
        foundation::dispatchBackground([decoder, worker, source, generation] {
            for (;;) {
                if (decoder->cancelled) return;
                double time = 0;
                graphics::ImagePtr image = decoder->next(time);
                if (decoder->cancelled) return;
                if (!image) {
                    // A movie that ends before its first frame could not be read.
                    const bool failed = !decoder->lastFrameTime.isValid();
                    // Behind every frame's chain job: the completion comes last.
                    Worker::post(worker, [source, generation, failed] {
                        foundation::dispatchMain([source, generation, failed] {
                            if (auto self = source.lock()) self->finish(generation, !failed);
                        });
                    });
                    return;
                }
                Worker::post(worker, [decoder, worker, source, generation, image, time] {
                    if (auto self = source.lock()) self->runChain(generation, image, time);
                    decoder->frameThrough(decoder, worker, source, generation);
                });
                std::lock_guard lock(decoder->mutex);
                if (++decoder->queued >= 2) {
                    decoder->decoding = false;
                    return;
                }
            }
        });
    }

    static void frameThrough(const std::shared_ptr<Decoder>& decoder, const std::shared_ptr<Worker>& worker,
                             const std::weak_ptr<MovieSource>& source, uint64_t generation) {
        {
            std::lock_guard lock(decoder->mutex);
            --decoder->queued;
            if (decoder->decoding || decoder->cancelled) return;
            decoder->decoding = true;
        }
        run(decoder, worker, source, generation);
    }
};

namespace {

media::Time frameDurationOf(const media::AssetTrack& track) {
    float fps = track.nominalFrameRate;
    if (fps > 0 && std::fabs(fps - std::round(fps)) < 0.01f) return media::Time(1, static_cast<int32_t>(std::lround(fps)));
    if (fps > 0) return media::Time::makeWithSeconds(1.0 / fps, 600);
    return media::Time(1, 30);
}

}  // namespace

MovieSource::MovieSource() : worker_(std::make_shared<Worker>()), creator_(std::this_thread::get_id()) {}

std::shared_ptr<MovieSource> MovieSource::createWithPath(std::string path) {
    auto source = std::shared_ptr<MovieSource>(new MovieSource());
    source->path_ = std::move(path);
    return source;
}

std::shared_ptr<MovieSource> MovieSource::createWithPlayerItem(media::PlayerItemPtr item) {
    auto source = std::shared_ptr<MovieSource>(new MovieSource());
    source->item_ = std::move(item);
    return source;
}

MovieSource::~MovieSource() {
    if (decoder_) decoder_->cancelled = true;
    if (!item_ || (!tapId_ && !displayId_)) return;
    auto release = [item = item_, tapId = tapId_, displayId = displayId_] {
        if (tapId) item->removeFrameTap(tapId);
        if (displayId) item->removeDisplaySize(displayId);
    };
    // The last owner may be the worker: the item is only touched on the
    // thread the source was made on (the main thread). Asked there, the
    // run loop is not (it may be dropping the task that held the source).
    if (std::this_thread::get_id() == creator_)
        release();
    else
        foundation::dispatchMain(release);
}

bool MovieSource::startProcessing() {
    if (processing_) return false;
    error_.clear();
    ++generation_;
    { std::lock_guard chain(chainMutex_); }
    {
        std::lock_guard lock(stateMutex_);
        lastTime_ = 0;
    }
    if (!item_) return startFile();
    startItem();
    return true;
}

void MovieSource::startItem() {
    std::weak_ptr<MovieSource> weak = weak_from_this();
    tapId_ = item_->addFrameTap([weak](const graphics::ImagePtr& image, const media::Time& t) {
        if (auto self = weak.lock()) self->takeItemFrame(image, t.seconds());
    });
    endObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::notifications::kPlayerItemDidPlayToEndTime,
        [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) {
                if (self->completionBlock) self->completionBlock(true);
            }
        },
        item_.get());
    processing_ = true;
    // A paused item sends nothing until it plays or seeks: the frame it
    // shows now starts the chain.
    if (auto shown = item_->currentFrame()) takeItemFrame(shown, item_->currentFrameTime().seconds());
}

bool MovieSource::startFile() {
    auto asset = media::Asset::open(path_, &error_);
    if (!asset) return false;
    auto video = asset->tracksWithMediaType(media::MediaType::Video);
    const media::TrackSegment* segment = nullptr;
    if (!video.empty())
        for (const auto& s : video.front()->segments())
            if (!s.isEmpty()) {
                segment = &s;
                break;
            }
    if (!segment) {
        error_ = "The movie has no video track: " + path_;
        return false;
    }
    auto decoder = std::make_shared<Decoder>();
    decoder->reader = media::VideoFrameReader::open(segment->path, segment->streamIndex, &error_);
    if (!decoder->reader) return false;
    decoder->segment = *segment;
    decoder->frameDuration = frameDurationOf(*video.front());
    decoder->maxWidth = maxWidth_.load();
    decoder->maxHeight = maxHeight_.load();
    decoder->decoding = true;
    duration_ = segment->target.end().seconds();
    decoder_ = decoder;
    processing_ = true;
    Decoder::run(decoder, worker_, weak_from_this(), generation_);
    return true;
}

// Main thread: the frame the player shows now goes to the worker, in place
// of one still waiting there.
void MovieSource::takeItemFrame(const graphics::ImagePtr& image, double time) {
    if (!image) return;
    bool queue = false;
    {
        std::lock_guard lock(stateMutex_);
        waiting_ = {image, time, generation_.load()};
        queue = !itemJobQueued_;
        itemJobQueued_ = true;
    }
    if (queue) {
        std::weak_ptr<MovieSource> weak = weak_from_this();
        Worker::post(worker_, [weak] {
            if (auto self = weak.lock()) self->sendWaitingItemFrame();
        });
    }
    auto& loop = foundation::RunLoop::main();
    if (loop.usesVirtualClock() && loop.isMainThread()) worker_->waitIdle();
}

void MovieSource::sendWaitingItemFrame() {
    Pending frame;
    {
        std::lock_guard lock(stateMutex_);
        frame = std::move(waiting_);
        waiting_ = {};
        itemJobQueued_ = false;
    }
    if (frame.image) runChain(frame.generation, frame.image, frame.time);
}

// Worker: one frame through the chain, unless the source was ended or
// started again since the frame was taken.
void MovieSource::runChain(uint64_t generation, const graphics::ImagePtr& image, double time) {
    std::lock_guard chain(chainMutex_);
    if (generation != generation_) return;
    {
        std::lock_guard lock(stateMutex_);
        lastFrame_ = image;
        lastTime_ = time;
    }
    Frame frame;
    frame.image = image;
    frame.time = time;
    sendFrame(frame);
}

void MovieSource::finish(uint64_t generation, bool finished) {
    if (generation != generation_ || !processing_) return;
    if (!finished) error_ = "No frame could be decoded from " + path_;
    processing_ = false;
    decoder_.reset();
    if (finished) {
        std::lock_guard lock(stateMutex_);
        lastTime_ = duration_;
    }
    auto self = shared_from_this();  // the completion may let go of the source
    if (completionBlock) completionBlock(finished);
}

void MovieSource::endProcessing() {
    ++generation_;  // frames not in the chain yet are dropped
    { std::lock_guard chain(chainMutex_); }  // the one in the chain comes out first
    processing_ = false;
    if (decoder_) decoder_->cancelled = true;
    decoder_.reset();
    if (item_ && tapId_) item_->removeFrameTap(tapId_);
    tapId_ = 0;
    endObserver_.remove();
    std::lock_guard lock(stateMutex_);
    waiting_ = {};
}

void MovieSource::setDisplaySize(int pixelWidth, int pixelHeight) {
    pixelWidth = std::max(pixelWidth, 0);
    pixelHeight = std::max(pixelHeight, 0);
    maxWidth_ = pixelWidth;
    maxHeight_ = pixelHeight;
    if (decoder_) {
        decoder_->maxWidth = pixelWidth;
        decoder_->maxHeight = pixelHeight;
    }
    if (!item_) return;
    if (pixelWidth == 0 || pixelHeight == 0) {
        if (displayId_) item_->removeDisplaySize(displayId_);
        displayId_ = 0;
    } else if (displayId_) {
        item_->setDisplaySize(displayId_, pixelWidth, pixelHeight);
    } else {
        displayId_ = item_->addDisplaySize(pixelWidth, pixelHeight);
    }
}

void MovieSource::changeChain(const std::function<void()>& change) {
    {
        std::lock_guard chain(chainMutex_);
        if (change) change();
    }
    if (!item_ || !processing_) return;
    Pending again;
    {
        std::lock_guard lock(stateMutex_);
        if (itemJobQueued_ || !lastFrame_) return;  // a newer frame is on its way
        again = {lastFrame_, lastTime_};
    }
    takeItemFrame(again.image, again.time);
}

void MovieSource::addTarget(std::shared_ptr<Input> target, int index) {
    std::lock_guard chain(chainMutex_);
    Output::addTarget(std::move(target), index);
}

void MovieSource::removeTarget(const std::shared_ptr<Input>& target) {
    std::lock_guard chain(chainMutex_);
    Output::removeTarget(target);
}

void MovieSource::removeAllTargets() {
    std::lock_guard chain(chainMutex_);
    Output::removeAllTargets();
}

graphics::ImagePtr MovieSource::imageFromCurrentFramebuffer() {
    std::lock_guard lock(stateMutex_);
    return lastFrame_;
}

double MovieSource::progress() const {
    double duration = item_ ? item_->duration().seconds() : duration_;
    if (item_ && item_->duration().isNumeric() && processing_) {
        double now = item_->currentTime().seconds();
        return duration > 0 ? std::clamp(now / duration, 0.0, 1.0) : 0.0;
    }
    std::lock_guard lock(stateMutex_);
    return duration > 0 ? std::clamp(lastTime_ / duration, 0.0, 1.0) : 0.0;
}

}  // namespace imaging
