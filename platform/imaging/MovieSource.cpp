#include "platform/imaging/MovieSource.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/VideoFrameReader.h"

namespace imaging {

// A file's video track read frame by frame; used by one task at a time.
struct MovieSource::Decoder {
    std::unique_ptr<media::VideoFrameReader> reader;
    media::TrackSegment segment;
    media::Time frameDuration;
    int64_t index = 0;          // the next grid point
    media::Time lastFrameTime;  // source time of the frame sent last

    // The next frame not sent yet; nullptr at the end. `time` is its time
    // on the movie's timeline, in seconds.
    graphics::ImagePtr next(double& time) {
        for (;;) {
            media::Time t = segment.target.start + media::Time(frameDuration.value * index, frameDuration.timescale);
            if (t >= segment.target.end()) return nullptr;
            ++index;
            auto image = reader->frameAt(segment.sourceTimeAt(t));
            if (!image) return nullptr;
            media::Time shown = reader->lastFrameTime();
            if (lastFrameTime.isValid() && shown == lastFrameTime) continue;  // the same frame on the next grid point
            lastFrameTime = shown;
            time = (segment.target.start + (shown - segment.source.start)).seconds();
            return image;
        }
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
    if (item_ && tapId_) item_->removeFrameTap(tapId_);
}

bool MovieSource::startProcessing() {
    if (processing_) return false;
    error_.clear();
    lastTime_ = 0;
    ++generation_;
    if (!item_) return startFile();
    std::weak_ptr<MovieSource> weak = weak_from_this();
    tapId_ = item_->addFrameTap([weak](const graphics::ImagePtr& image, const media::Time& t) {
        if (auto self = weak.lock()) self->sendMovieFrame(image, t.seconds());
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
    return true;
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
    duration_ = segment->target.end().seconds();
    decoder_ = std::move(decoder);
    processing_ = true;
    decodeNext(generation_);
    return true;
}

void MovieSource::decodeNext(uint64_t generation) {
    std::weak_ptr<MovieSource> weak = weak_from_this();
    foundation::dispatchBackground([weak, generation, decoder = decoder_] {
        double time = 0;
        graphics::ImagePtr image = decoder->next(time);
        // A movie that ends before its first frame could not be read.
        bool failed = !image && !decoder->lastFrameTime.isValid();
        foundation::dispatchMain([weak, generation, image, time, failed] {
            if (auto self = weak.lock()) self->deliver(generation, image, time, failed);
        });
    });
}

void MovieSource::deliver(uint64_t generation, const graphics::ImagePtr& image, double time, bool failed) {
    if (generation != generation_ || !processing_) return;
    if (!image) {
        if (failed) error_ = "No frame could be decoded from " + path_;
        return finish(!failed);
    }
    // The next frame decodes while this one goes through the chain; if a
    // target ends processing meanwhile, the generation drops it.
    decodeNext(generation);
    sendMovieFrame(image, time);
}

void MovieSource::sendMovieFrame(const graphics::ImagePtr& image, double time) {
    if (!processing_ || !image) return;
    lastFrame_ = image;
    lastTime_ = time;
    Frame frame;
    frame.image = image;
    frame.time = time;
    sendFrame(frame);
}

void MovieSource::finish(bool finished) {
    processing_ = false;
    decoder_.reset();
    if (finished) lastTime_ = duration_;
    auto self = shared_from_this();  // the completion may let go of the source
    if (completionBlock) completionBlock(finished);
}

void MovieSource::endProcessing() {
    ++generation_;
    processing_ = false;
    decoder_.reset();
    if (item_ && tapId_) item_->removeFrameTap(tapId_);
    tapId_ = 0;
    endObserver_.remove();
}

double MovieSource::progress() const {
    double duration = item_ ? item_->duration().seconds() : duration_;
    if (item_ && item_->duration().isNumeric() && processing_) {
        double now = item_->currentTime().seconds();
        return duration > 0 ? std::clamp(now / duration, 0.0, 1.0) : 0.0;
    }
    return duration > 0 ? std::clamp(lastTime_ / duration, 0.0, 1.0) : 0.0;
}

}  // namespace imaging
