/*
 * Turns a time on an asset's first video track into a picture: it finds the segment showing then,
 * has the file's shared decoder deliver the frame, reduced where a limit allows, and turns and
 * scales the result with cairo. Decoders are looked up by path and stream, so generators of one
 * file meet at the same mutex. Asynchronous requests become jobs in that decoder's queue, and each
 * job calls copyImageAtTime for its times in turn. Cancelling only raises a counter, which a job
 * compares before it starts on each picture.
 */
#include "platform/media/ImageGenerator.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "platform/foundation/RunLoop.h"
#include "platform/media/VideoFrameReader.h"

namespace media {

// One file's decoder, shared by the generators of that file: one request
// uses it at a time. Asynchronous requests queue here and run one after
// another on the background pool.
struct ImageGenerator::SharedReader {
    std::string path;
    int stream = -1;
    std::mutex mutex;  // held while a request decodes
    std::unique_ptr<VideoFrameReader> reader;

    std::mutex jobsMutex;
    std::deque<foundation::Task> jobs;
    // True from the post that starts a worker until that worker finds the queue empty. Both
    // changes happen under jobsMutex, so no job is left without a worker and two workers never
    // drain one queue.
    bool running = false;

    // The file's shared decoder. The two used last stay open after their
    // generators have gone.
    static std::shared_ptr<SharedReader> of(const std::string& path, int stream) {
        static std::mutex shelfMutex;
        static std::map<std::pair<std::string, int>, std::weak_ptr<SharedReader>> shelf;
        static std::deque<std::shared_ptr<SharedReader>> recent;
        std::lock_guard lock(shelfMutex);
        auto& slot = shelf[{path, stream}];
        auto shared = slot.lock();
        if (!shared) {
            shared = std::make_shared<SharedReader>();
            shared->path = path;
            shared->stream = stream;
            slot = shared;
        }
        // Moves the decoder to the front instead of listing it twice: from A, B a request for B
        // gives B, A, and one for C then gives C, B and lets go of A.
        std::erase(recent, shared);
        recent.push_front(shared);
        if (recent.size() > 2) recent.pop_back();
        // Comes after the trim, so an entry whose last owner was `recent` leaves the map in the
        // same call.
        std::erase_if(shelf, [](const auto& entry) { return entry.second.expired(); });
        return shared;
    }

    static void post(const std::shared_ptr<SharedReader>& shared, foundation::Task job) {
        {
            std::lock_guard lock(shared->jobsMutex);
            shared->jobs.push_back(std::move(job));
            if (shared->running) return;
            shared->running = true;
        }
        foundation::dispatchBackground([shared] {
            for (;;) {
                foundation::Task next;
                {
                    std::lock_guard lock(shared->jobsMutex);
                    if (shared->jobs.empty()) {
                        shared->running = false;
                        return;
                    }
                    next = std::move(shared->jobs.front());
                    shared->jobs.pop_front();
                }
                next();
            }
        }, foundation::QueuePriority::High);
    }
};

namespace {

// The first video track's segment showing at `t` (the last one when `t`
// is the very end); null when there is none.
const TrackSegment* segmentAt(const AssetTrack& track, const Time& t) {
    // Empty segments are passed over, so a gap gives null. A segment's end counts only while
    // nothing else has matched, and a later segment containing `t` replaces it: with segments 0-2
    // s and 2-5 s, both t = 2 and t = 5 give the second.
    const TrackSegment* seg = nullptr;
    for (const auto& s : track.segments())
        if (!s.isEmpty() && (s.target.containsTime(t) || (t == s.target.end() && !seg))) seg = &s;
    return seg;
}

}  // namespace

std::shared_ptr<ImageGenerator> ImageGenerator::create(AssetPtr asset) {
    if (!asset) return nullptr;
    return std::shared_ptr<ImageGenerator>(new ImageGenerator(std::move(asset)));
}

ImageGenerator::ImageGenerator(AssetPtr asset) : asset_(std::move(asset)) {}
ImageGenerator::~ImageGenerator() = default;

graphics::ImagePtr ImageGenerator::copyImageAtTime(const Time& t, Time* actualTime, std::string* error) {
    auto fail = [&](const std::string& text) -> graphics::ImagePtr {
        if (error) *error = text;
        return nullptr;
    };
    auto video = asset_->tracksWithMediaType(MediaType::Video);
    if (video.empty()) return fail("The asset has no video track");
    if (!t.isNumeric() || t < Time::zero() || t > asset_->duration()) return fail("Time " + t.description() + " is outside the asset");
    const AssetTrack& track = *video.front();
    const TrackSegment* seg = segmentAt(track, t);
    if (!seg) return fail("No picture at " + t.description());

    auto shared = SharedReader::of(seg->path, seg->streamIndex);
    {
        // Keeps the decoder open for this generator even after other files have pushed it out of
        // the two used last.
        std::lock_guard keep(mutex_);
        reader_ = shared;
    }
    // Held to the end of the call, because lastFrameTime() must still speak of the frame decoded
    // here, and another request would move the decoder on.
    std::lock_guard lock(shared->mutex);
    if (!shared->reader) {
        std::string err;
        shared->reader = VideoFrameReader::open(seg->path, seg->streamIndex, &err);
        if (!shared->reader) return fail(err);
    }
    VideoFrameReader& reader = *shared->reader;
    const auto [w, h] = decodeSize(reader.width(), reader.height(), track);
    auto frame = reader.frameAt(seg->sourceTimeAt(Time::min(t, seg->target.end())), w, h);
    if (!frame) return fail("Cannot decode a picture at " + t.description());
    if (actualTime) {
        // The decoder counts in the file's own time. For a segment placed at 10 s that starts at 3
        // s in its source, a frame at 3.5 s is reported as 10.5 s.
        Time src = reader.lastFrameTime();
        *actualTime = seg->target.start + (src - seg->source.start);
    }
    return finish(*frame, track);
}

foundation::AffineTransform ImageGenerator::placement(const AssetTrack& track) const {
    return appliesPreferredTrackTransform ? track.preferredTransform : foundation::AffineTransform{};
}

// The limits apply to the turned box, but the result is in the stored orientation. A 1920 x 1080
// frame turned by a quarter has a box of 1080 x 1920; a maximum of 540 x 960 gives scale 0.5 and a
// decode at 960 x 540.
std::pair<int, int> ImageGenerator::decodeSize(int width, int height, const AssetTrack& track) const {
    const foundation::Rect box = placement(track).apply(foundation::Rect(0, 0, width, height));
    double scale = 1;
    if (maximumSize.width > 0) scale = std::min(scale, maximumSize.width / box.width());
    if (maximumSize.height > 0) scale = std::min(scale, maximumSize.height / box.height());
    if (scale >= 1) return {0, 0};
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

graphics::ImagePtr ImageGenerator::finish(const graphics::Image& frame, const AssetTrack& track) const {
    using foundation::AffineTransform;
    AffineTransform m = placement(track);
    foundation::Rect box = m.apply(foundation::Rect(0, 0, frame.pixelWidth(), frame.pixelHeight()));
    // A turn can move the picture to negative coordinates; this brings its box back to the origin,
    // where the output image starts.
    m = m.concat(AffineTransform::translation(-box.minX(), -box.minY()));
    // Measured on the frame as decoded, so one already reduced by decodeSize gets a scale near 1
    // and is not shrunk twice.
    double scale = 1;
    if (maximumSize.width > 0) scale = std::min(scale, maximumSize.width / box.width());
    if (maximumSize.height > 0) scale = std::min(scale, maximumSize.height / box.height());
    m = m.concat(AffineTransform::scale(scale, scale));
    int w = std::max(1, static_cast<int>(std::lround(box.width() * scale)));
    int h = std::max(1, static_cast<int>(std::lround(box.height() * scale)));
    if (m.isIdentity()) return frame.copy();
    auto out = graphics::Image::create(w, h);
    if (!out) return nullptr;
    cairo_t* cr = cairo_create(out->surface());
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, frame.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, frame.pixelWidth(), frame.pixelHeight());
    cairo_fill(cr);
    cairo_destroy(cr);
    return out;
}

void ImageGenerator::generateImagesAsynchronously(std::vector<Time> times, Handler handler) {
    auto self = shared_from_this();
    // Taken when the request is made, not when it runs, so a cancel in between reaches jobs still
    // queued. A picture already being decoded is still delivered.
    unsigned generation = generation_.load();
    // Queued behind the requests for the file shown first.
    auto video = asset_->tracksWithMediaType(MediaType::Video);
    // The first time alone picks the queue. Later times may lie in other files, whose decoders
    // copyImageAtTime locks for itself.
    const TrackSegment* seg = video.empty() || times.empty() ? nullptr : segmentAt(*video.front(), times.front());
    auto job = [self, times = std::move(times), handler = std::move(handler), generation] {
        for (const Time& t : times) {
            if (self->generation_.load() != generation) {
                handler(t, nullptr, Time::invalid(), ImageGeneratorResult::Cancelled, "Cancelled");
                continue;
            }
            Time actual;
            std::string error;
            auto image = self->copyImageAtTime(t, &actual, &error);
            handler(t, image, actual, image ? ImageGeneratorResult::Succeeded : ImageGeneratorResult::Failed, error);
        }
    };
    // With no file to queue behind, the job still runs, so that each time gets its answer.
    if (!seg) return foundation::dispatchBackground(std::move(job), foundation::QueuePriority::High);
    SharedReader::post(SharedReader::of(seg->path, seg->streamIndex), std::move(job));
}

void ImageGenerator::cancelAllImageGeneration() { generation_++; }

}  // namespace media
