/*
 * Turns three kinds of picture source into one flow of timed frames. The movie and still sources
 * run off the main run loop, while the device source decodes on its own thread and leaves its
 * newest frame in a mutex-guarded slot that a main-loop task empties. create() picks the source by
 * the device's kind; nothing is opened until start() receives the two handlers, and stop() ends
 * delivery.
 */
#include "platform/media/CameraSource.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/OptionalLibraries.h"
#include "platform/media/Player.h"

namespace media {

namespace {

using foundation::RunLoop;

// A movie played from the start again whenever it ends.
class MovieCameraSource : public CameraSource {
public:
    explicit MovieCameraSource(std::string path) : path_(std::move(path)) {}
    void start(FrameHandler frames, ErrorHandler errors) override {
        item_ = PlayerItem::createWithPath(path_);
        player_ = Player::create(item_);
        // Looping takes both settings: no action at the item's end, and a seek back to zero from
        // onItemEnd.
        player_->actionAtItemEnd = ActionAtItemEnd::None;
        // A raw pointer, because the callback is stored in the player itself: an owning one would
        // keep the player alive through its own member. The item's status callback below does the
        // same.
        Player* player = player_.get();
        player_->onItemEnd = [player] { player->seekToTime(Time::zero()); };
        item_->onStatusChange = [item = item_.get(), errors](PlayerItemStatus s) {
            if (s == PlayerItemStatus::Failed && errors) errors(item->error());
        };
        item_->addFrameTap([frames, this](const graphics::ImagePtr& f, const Time&) {
            // Frames carry the time since start(), not the movie's own time, so that times keep
            // growing across loops: 3 s into the second pass of a 10 s movie gives about 13 s.
            frames(f, Time::makeWithSeconds(RunLoop::main().now() - started_, 600));
        });
        // Taken before play(), so that frames tapped during playback count from here and not from
        // the initial 0.
        started_ = RunLoop::main().now();
        player_->play();
    }
    void stop() override {
        player_.reset();
        item_.reset();
    }

private:
    std::string path_;
    PlayerItemPtr item_;
    PlayerPtr player_;
    double started_ = 0;
};

// One picture, 30 times a second.
class StillCameraSource : public CameraSource {
public:
    explicit StillCameraSource(std::string path) : path_(std::move(path)) {}
    ~StillCameraSource() override { stop(); }
    void start(FrameHandler frames, ErrorHandler errors) override {
        auto decoded = graphics::ImageCodec::decodeFile(path_);
        // A failed decode is reported from inside start(), before it returns, and leaves no timer
        // behind.
        if (!decoded.image) {
            if (errors) errors("Cannot read the camera picture " + path_ + ": " + decoded.error);
            return;
        }
        // Decoded and turned upright once; each tick then hands out the same picture.
        auto picture = decoded.image->normalizedOrientation();
        double started = RunLoop::main().now();
        frames(picture, Time::zero());
        // The time is read from the clock rather than counted in ticks, so a late tick still
        // carries its true time.
        timer_ = RunLoop::main().schedule(1.0 / 30, true, [picture, frames, started](foundation::Timer&) {
            frames(picture, Time::makeWithSeconds(RunLoop::main().now() - started, 600));
        });
    }
    void stop() override {
        // There is no timer after a failed start() or an earlier stop(), and the destructor calls
        // this again.
        if (timer_) timer_->invalidate();
        timer_.reset();
    }

private:
    std::string path_;
    std::shared_ptr<foundation::Timer> timer_;
};

// A V4L2 device decoded on its own thread; the main thread gets the
// newest frame (frames arriving while one waits replace it).
class DeviceCameraSource : public CameraSource {
public:
    explicit DeviceCameraSource(std::string node) : node_(std::move(node)) {}
    ~DeviceCameraSource() override { stop(); }
    void start(FrameHandler frames, ErrorHandler errors) override {
        // Owned jointly by this object, the thread and the tasks posted to the main loop, so a
        // task that runs after stop() still finds valid memory and sees the stop flag.
        shared_ = std::make_shared<Shared>();
        shared_->frames = std::move(frames);
        shared_->errors = std::move(errors);
        // The handlers are stored before the thread starts and are not written afterwards, so they
        // need no lock.
        thread_ = std::thread([node = node_, shared = shared_] { capture(node, shared); });
    }
    void stop() override {
        // Covers a stop() without a start() and a second stop(): join() on a thread that is not
        // joinable throws.
        if (!shared_) return;
        shared_->stop = true;
        // The capture loop looks at the flag between packets, so this waits for the read and
        // decode in progress.
        thread_.join();
        shared_.reset();
    }

private:
    struct Shared {
        std::atomic<bool> stop{false};
        std::mutex mutex;
        graphics::ImagePtr pending;
        Time pendingTime;
        FrameHandler frames;
        ErrorHandler errors;
    };
    // Called on the capture thread. The stop flag is tested later, on the main thread, so an error
    // still queued when stop() runs is dropped.
    static void fail(const std::shared_ptr<Shared>& shared, const std::string& error) {
        foundation::dispatchMain([shared, error] { if (!shared->stop && shared->errors) shared->errors(error); });
    }
    static void capture(const std::string& node, std::shared_ptr<Shared> shared) {
        ff::quietLogging();
        std::string missing;
        if (!ff::registerDevices(&missing)) return fail(shared, "Cannot open the camera " + node + ": " + missing);
        const AVInputFormat* driver = av_find_input_format("video4linux2");
        AVFormatContext* raw = nullptr;
        if (!driver || avformat_open_input(&raw, node.c_str(), driver, nullptr) < 0)
            return fail(shared, "Cannot open the camera " + node);
        // avformat_open_input() frees its context when it fails, so raw needs an owner only from
        // here on.
        ff::InputPtr input(raw);
        if (avformat_find_stream_info(input.get(), nullptr) < 0 || input->nb_streams < 1)
            return fail(shared, "The camera " + node + " sends no pictures");
        std::string error;
        auto codec = ff::openDecoder(input->streams[0], &error);
        if (!codec) return fail(shared, error);
        auto packet = ff::makePacket();
        auto frame = ff::makeFrame();
        ff::SwsPtr sws;
        AVRational tb = input->streams[0]->time_base;
        int64_t first = AV_NOPTS_VALUE;
        while (!shared->stop && av_read_frame(input.get(), packet.get()) >= 0) {
            avcodec_send_packet(codec.get(), packet.get());
            // The decoder keeps its own reference to the data; the packet must be released before
            // the next read fills it again.
            av_packet_unref(packet.get());
            // One packet may yield no frame or several, so the decoder is drained until it has
            // none ready.
            while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
                auto image = graphics::Image::create(frame->width, frame->height);
                // sws_getCachedContext() returns the old context when size and format still match,
                // or frees it and makes another. Hence release() gives up ownership and reset()
                // takes the result; keeping the old pointer would free it twice.
                sws.reset(sws_getCachedContext(sws.release(), frame->width, frame->height,
                                               static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
                                               AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
                if (!image || !sws) { av_frame_unref(frame.get()); continue; }
                uint8_t* dst[4] = {image->data(), nullptr, nullptr, nullptr};
                int stride[4] = {image->stride(), 0, 0, 0};
                sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, dst, stride);
                image->markDirty();
                int64_t pts = frame->best_effort_timestamp;
                // The first known timestamp becomes zero. With a time base of 1/1000000, a first
                // pts of 9000000 and a later one of 9040000 give 40000 ticks, or 0.04 s. A frame
                // without a timestamp gets zero.
                if (first == AV_NOPTS_VALUE) first = pts;
                Time t = pts == AV_NOPTS_VALUE ? Time::zero() : ff::timeFromTicks(pts - first, tb);
                av_frame_unref(frame.get());
                bool post;
                {
                    std::lock_guard lock(shared->mutex);
                    // A filled slot means a delivery is already queued, and it will pick up the
                    // newer picture. If three frames arrive before the main loop turns, one task
                    // is posted and hands over the third, so a slow main thread builds up no
                    // backlog.
                    post = !shared->pending;
                    shared->pending = image;
                    shared->pendingTime = t;
                }
                if (post) foundation::dispatchMain([shared] { deliver(shared); });
            }
        }
    }
    static void deliver(const std::shared_ptr<Shared>& shared) {
        graphics::ImagePtr image;
        Time t;
        {
            std::lock_guard lock(shared->mutex);
            // Moving the picture out empties the slot, which tells capture() to post again. The
            // handler runs after the lock is released, so it does not hold up the capture thread.
            image = std::move(shared->pending);
            t = shared->pendingTime;
        }
        if (image && !shared->stop && shared->frames) shared->frames(image, t);
    }
    std::string node_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<CameraSource> CameraSource::create(const CaptureDevice& device) {
    switch (device.kind()) {
        case CaptureDevice::Kind::Movie: return std::make_unique<MovieCameraSource>(device.source());
        case CaptureDevice::Kind::Still: return std::make_unique<StillCameraSource>(device.source());
        // V4L2 devices take this branch; their source() is the device node.
        default: return std::make_unique<DeviceCameraSource>(device.source());
    }
}

}  // namespace media
