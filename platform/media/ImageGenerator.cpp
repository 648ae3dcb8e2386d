#include "platform/media/ImageGenerator.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/media/VideoFrameReader.h"

namespace media {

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
    // The segment showing at `t` (the last one when `t` is the very end).
    const TrackSegment* seg = nullptr;
    for (const auto& s : track.segments())
        if (!s.isEmpty() && (s.target.containsTime(t) || (t == s.target.end() && !seg))) seg = &s;
    if (!seg) return fail("No picture at " + t.description());

    std::lock_guard lock(mutex_);
    if (!reader_ || readerPath_ != seg->path || readerStream_ != seg->streamIndex) {
        std::string err;
        reader_ = VideoFrameReader::open(seg->path, seg->streamIndex, &err);
        if (!reader_) return fail(err);
        readerPath_ = seg->path;
        readerStream_ = seg->streamIndex;
    }
    auto frame = reader_->frameAt(seg->sourceTimeAt(Time::min(t, seg->target.end())));
    if (!frame) return fail("Cannot decode a picture at " + t.description());
    if (actualTime) {
        Time src = reader_->lastFrameTime();
        *actualTime = seg->target.start + (src - seg->source.start);
    }
    return finish(*frame, track);
}

graphics::ImagePtr ImageGenerator::finish(const graphics::Image& frame, const AssetTrack& track) const {
    using foundation::AffineTransform;
    AffineTransform m = appliesPreferredTrackTransform ? track.preferredTransform : AffineTransform{};
    foundation::Rect box = m.apply(foundation::Rect(0, 0, frame.pixelWidth(), frame.pixelHeight()));
    m = m.concat(AffineTransform::translation(-box.minX(), -box.minY()));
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
    unsigned generation = generation_.load();
    foundation::dispatchBackground([self, times = std::move(times), handler = std::move(handler), generation] {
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
    });
}

void ImageGenerator::cancelAllImageGeneration() { generation_++; }

}  // namespace media
