/*
 * Makes the picture of an asset at a given time. The general path is gather(), which decodes each
 * track's picture through readerAt(), then draw(), which places them with cairo and adds the
 * animation layers. plainLayerAt() finds times when one layer fills the frame unchanged;
 * decodedFrameAt() and the shrinking frameAt() then skip the drawing. Readers are kept per track
 * between calls, so the decoding calls share state, while draw() works from the gathered sources.
 */
#include "platform/media/FrameCompositor.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/media/LayerRenderer.h"
#include "platform/media/MovieWriter.h"
#include "platform/media/VideoFrameReader.h"
#include "platform/media/WorkProbe.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace media {

FrameCompositor::FrameCompositor(AssetPtr asset, VideoCompositionPtr videoComposition)
    : asset_(std::move(asset)), composition_(std::move(videoComposition)) {
    // Without a composition, a single instruction without end shows the first video track. An
    // asset with no video track keeps the new composition's defaults and no instruction.
    if (!composition_) {
        composition_ = VideoComposition::create();
        auto video = asset_->tracksWithMediaType(MediaType::Video);
        if (!video.empty()) {
            composition_->renderSize = video.front()->naturalSize;
            float fps = video.front()->nominalFrameRate;
            // A rate within 0.01 of a whole number counts as whole: 25.004 gives a duration of
            // 1/25. Others, such as 12.5, are expressed in 600ths of a second.
            if (fps > 0 && std::fabs(fps - std::round(fps)) < 0.01)
                composition_->frameDuration = Time(1, static_cast<int32_t>(std::lround(fps)));
            else if (fps > 0)
                composition_->frameDuration = Time::makeWithSeconds(1.0 / fps, 600);
            auto instruction = VideoCompositionInstruction::create(TimeRange(Time::zero(), Time::positiveInfinity()));
            instruction->layerInstructions.push_back(VideoCompositionLayerInstruction::create(video.front()->trackID));
            composition_->instructions.push_back(instruction);
        }
    }
    // The scale is applied before the side is made even, so 1920x1080 at scale 0.5 gives 960x540.
    // All later size checks compare with these pixels, not with renderSize.
    width_ = evenDimension(static_cast<int>(std::lround(composition_->renderSize.width * composition_->renderScale)));
    height_ = evenDimension(static_cast<int>(std::lround(composition_->renderSize.height * composition_->renderScale)));
}

// sws_freeContext accepts null, which shrinker_ still is if nothing was shrunk.
FrameCompositor::~FrameCompositor() { sws_freeContext(shrinker_); }

VideoFrameReader* FrameCompositor::readerAt(const AssetTrack& track, const Time& t, const TrackSegment** segment,
                                            std::string* error) {
    const TrackSegment* seg = nullptr;
    for (const auto& s : track.segments())
        if (s.target.containsTime(t)) { seg = &s; break; }
    // A time outside the segments or in an empty one is a gap: null with `error` untouched, which
    // lets gather() tell it from a failure.
    if (!seg || seg->isEmpty()) return nullptr;
    Source& src = sources_[track.trackID];
    // Segments cut from the same stream of one file share a reader. A change of file or stream
    // replaces it, so a pointer returned earlier for this track must not be kept across calls.
    // After a failed open the reader is null, and the next call tries again.
    if (!src.reader || src.path != seg->path || src.stream != seg->streamIndex) {
        src.reader = VideoFrameReader::open(seg->path, seg->streamIndex, error);
        if (!src.reader) return nullptr;
        // The mode is passed on only when a reader is opened, so setPreviewDecoding() belongs
        // before the first frame.
        src.reader->setPreviewDecoding(previewDecoding_);
        src.path = seg->path;
        src.stream = seg->streamIndex;
    }
    *segment = seg;
    return src.reader.get();
}

graphics::ImagePtr FrameCompositor::trackFrameAt(const AssetTrack& track, const Time& t, std::string* error) {
    const TrackSegment* seg = nullptr;
    VideoFrameReader* reader = readerAt(track, t, &seg, error);
    if (!reader) return nullptr;
    // Readers work in the source file's time, so the asset time is mapped through the segment
    // first.
    auto frame = reader->frameAt(seg->sourceTimeAt(t));
    if (!frame && error) *error = "Cannot decode the video of " + seg->path;
    return frame;
}

const VideoCompositionLayerInstruction* FrameCompositor::plainLayerAt(const Time& t, Offset* offset) {
    // Refusing here is always possible, because callers then compose the frame or report no plain
    // frame. Burnt-in layers and a render scale other than 1 change the pixels, so both refuse.
    if (composition_->animationTool || std::fabs(composition_->renderScale - 1.0) > 1e-9) return nullptr;
    InstructionPtr instruction = composition_->instructionAt(t);
    if (!instruction) return nullptr;
    const VideoCompositionLayerInstruction* shown = nullptr;
    for (const auto& li : instruction->layerInstructions) {
        auto track = asset_->trackWithTrackID(li->trackID);
        if (!track || track->mediaType != MediaType::Video) continue;
        bool inSegment = false;
        for (const auto& seg : track->segments())
            if (seg.target.containsTime(t)) { inSegment = !seg.isEmpty(); break; }
        // Layers in a gap or fully transparent add nothing to the picture and do not count as a
        // second one.
        if (!inSegment || li->opacityAt(t) <= 0) continue;
        if (shown) return nullptr;  // two pictures to blend
        shown = li.get();
    }
    // Partial opacity lets the background through, and a picture step may replace the pixels.
    if (!shown || shown->opacityAt(t) < 1 || shown->pictureStep) return nullptr;
    if (auto crop = shown->cropRectangleAt(t)) {
        if (crop->minX() > 0 || crop->minY() > 0 || crop->maxX() < width_ || crop->maxY() < height_) return nullptr;
    }
    auto place = shown->transformAt(t);
    // `offset` is not written here, so the caller's must start at zero.
    if (place.isIdentity()) return shown;
    // A move up and left by whole, even pixels (a 4:2:0 frame's colour
    // samples stay whole too) shows a window of the frame as it is.
    const bool window = place.a == 1 && place.b == 0 && place.c == 0 && place.d == 1 && place.tx <= 0 &&
                        place.ty <= 0 && std::fmod(place.tx, 2) == 0 && std::fmod(place.ty, 2) == 0;
    // A move of -16, -8 passes and gives the offset 16, 8; a move of -3 is odd and is refused.
    // Without `offset`, only an unmoved layer counts.
    if (!offset || !window) return nullptr;
    *offset = {static_cast<int>(-place.tx), static_cast<int>(-place.ty)};
    return shown;
}

std::shared_ptr<AVFrame> FrameCompositor::decodedFrameAt(const Time& t, std::string* error) {
    Offset offset;
    const VideoCompositionLayerInstruction* layer = plainLayerAt(t, &offset);
    if (!layer) return nullptr;
    // plainLayerAt() has already found this track, so it is not null here.
    auto track = asset_->trackWithTrackID(layer->trackID);
    const TrackSegment* seg = nullptr;
    VideoFrameReader* reader = readerAt(*track, t, &seg, error);
    if (!reader) return nullptr;
    auto frame = reader->decodedFrameAt(seg->sourceTimeAt(t));
    if (!frame) {
        if (error) *error = "Cannot decode the video of " + seg->path;
        return nullptr;
    }
    // Only a frame that covers the render size from the offset stands for
    // the whole picture.
    if (offset.x == 0 && offset.y == 0) {
        if (frame->width != width_ || frame->height != height_) return nullptr;
        return frame;
    }
    // A 1280x720 window at offset 640, 0 fits a 1920x1080 frame exactly in width, since 640 + 1280
    // = 1920.
    if (frame->format != AV_PIX_FMT_YUV420P || offset.x + width_ > frame->width || offset.y + height_ > frame->height)
        return nullptr;
    // The window shares the decoder's picture: a new reference with its
    // plane pointers moved to the offset.
    AVFrame* view = av_frame_clone(frame.get());
    if (!view) return nullptr;
    // Ownership is taken before cropping, so the failure return below frees the clone too.
    std::shared_ptr<AVFrame> windowed(view, [](AVFrame* f) { av_frame_free(&f); });
    view->crop_left = static_cast<size_t>(offset.x);
    view->crop_top = static_cast<size_t>(offset.y);
    // The right and bottom crops are what remains: for 1280x720 at 640, 0 in 1920x1080 they are 0
    // and 360.
    view->crop_right = static_cast<size_t>(frame->width - offset.x - width_);
    view->crop_bottom = static_cast<size_t>(frame->height - offset.y - height_);
    // Without the unaligned flag FFmpeg may round the left crop down to keep the pointers aligned,
    // which would shift the window.
    if (av_frame_apply_cropping(view, AV_FRAME_CROP_UNALIGNED) < 0) return nullptr;
    return windowed;
}

graphics::ImagePtr FrameCompositor::frameAt(const Time& t, std::string* error) {
    Sources sources;
    if (!gather(t, &sources, error)) return nullptr;
    auto out = draw(sources);
    if (!out && error) *error = "Out of memory for a frame";
    return out;
}

void FrameCompositor::coveringSize(int width, int height, int boxWidth, int boxHeight, int* outWidth, int* outHeight) {
    // The larger ratio makes both sides cover the box: 1920x1080 for a 400x400 box has ratios
    // 0.208 and 0.370, so it becomes 711x400. The cap at 1 prevents growing, and the inner
    // maximums avoid dividing by zero.
    double s = std::min(1.0, std::max(double(boxWidth) / std::max(width, 1), double(boxHeight) / std::max(height, 1)));
    *outWidth = std::clamp(static_cast<int>(std::lround(width * s)), 1, std::max(width, 1));
    *outHeight = std::clamp(static_cast<int>(std::lround(height * s)), 1, std::max(height, 1));
}

graphics::ImagePtr FrameCompositor::frameAt(const Time& t, int boxWidth, int boxHeight, std::string* error) {
    int w = 0, h = 0;
    coveringSize(width_, height_, boxWidth, boxHeight, &w, &h);
    // A box side of zero or less means no limit.
    if (boxWidth <= 0 || boxHeight <= 0 || (w == width_ && h == height_)) return frameAt(t, error);
    if (const VideoCompositionLayerInstruction* layer = plainLayerAt(t)) {
        auto track = asset_->trackWithTrackID(layer->trackID);
        const TrackSegment* seg = nullptr;
        std::string err;
        VideoFrameReader* reader = readerAt(*track, t, &seg, &err);
        if (!reader && !err.empty()) {
            if (error) *error = err;
            return nullptr;
        }
        // Only a source of exactly the frame's size can be shrunk directly; any other must first
        // be placed in the full frame.
        if (reader && reader->width() == width_ && reader->height() == height_) {
            auto frame = reader->frameAt(seg->sourceTimeAt(t), w, h);
            if (!frame && error) *error = "Cannot decode the video of " + seg->path;
            return frame;
        }
    }
    auto full = frameAt(t, error);
    return full ? shrink(*full, w, h) : nullptr;
}

graphics::ImagePtr FrameCompositor::shrink(const graphics::Image& picture, int width, int height) {
    auto out = shrunk_.take(width, height);
    if (!out) return nullptr;
    // The cached context is reused while sizes and formats stay the same, else freed and replaced,
    // so the result must go back into shrinker_.
    shrinker_ = sws_getCachedContext(shrinker_, picture.pixelWidth(), picture.pixelHeight(), AV_PIX_FMT_BGRA, width,
                                     height, AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr, nullptr);
    if (!shrinker_) return nullptr;
    const uint8_t* src[4] = {picture.data(), nullptr, nullptr, nullptr};
    int srcStride[4] = {picture.stride(), 0, 0, 0};
    uint8_t* dst[4] = {out->data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {out->stride(), 0, 0, 0};
    WorkProbe::note(PictureWork::Scale);
    sws_scale(shrinker_, src, srcStride, 0, picture.pixelHeight(), dst, dstStride);
    out->markDirty();
    return out;
}

bool FrameCompositor::gather(const Time& t, Sources* sources, std::string* error) {
    sources->time = t;
    sources->instruction = composition_->instructionAt(t);
    sources->layers.clear();
    // No instruction at this time is not an error: draw() then gives a plain black frame.
    if (!sources->instruction) return true;
    // The first layer instruction is on top: gathered from the last.
    const auto& layers = sources->instruction->layerInstructions;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const auto& li = **it;
        auto track = asset_->trackWithTrackID(li.trackID);
        if (!track || track->mediaType != MediaType::Video) continue;
        std::string err;
        auto frame = trackFrameAt(*track, t, &err);
        if (!frame) {
            // No error text means a gap, so only this layer is left out.
            if (err.empty()) continue;
            if (error) *error = err;
            return false;
        }
        // Opacity is checked after decoding, so an unreadable source fails the frame even where
        // its layer is transparent. The stored layer pointers come from sources->instruction,
        // which must stay with them.
        if (li.opacityAt(t) > 0) sources->layers.emplace_back(&li, std::move(frame));
    }
    return true;
}

void FrameCompositor::drawLayers(graphics::Image& into, graphics::Color background, double scale,
                                 const std::vector<Placement>& layers) {
    cairo_t* cr = cairo_create(into.surface());
    // Scaling first lets the layer transforms stay in unscaled render coordinates.
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);  // replaces what a reused picture held
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const auto& layer : layers) {
        const foundation::AffineTransform& m = layer.transform;
        const graphics::Image& frame = *layer.picture;
        // Save and restore keep each layer's transform and clips from affecting the next.
        cairo_save(cr);
        cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_transform(cr, &cm);
        // This clip stops the padded edge pixels from smearing beyond the picture. The crop is a
        // second clip, so only the overlap shows; both are in picture pixels because the transform
        // is already set.
        cairo_rectangle(cr, 0, 0, frame.pixelWidth(), frame.pixelHeight());
        cairo_clip(cr);
        if (layer.crop) {
            cairo_rectangle(cr, layer.crop->minX(), layer.crop->minY(), layer.crop->width(), layer.crop->height());
            cairo_clip(cr);
        }
        cairo_set_source_surface(cr, frame.surface(), 0, 0);
        // The picture's edge pixels reach to its edge: sampling past them
        // would blend in transparency, a dark seam where a layer is scaled up.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        // Bilinear sampling is exact enough down to half size and many times
        // faster than the box-filtered resampling of "good"; smaller than
        // that, it would skip pixels.
        double shrink = std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * scale;
        cairo_pattern_set_filter(cairo_get_source(cr), shrink >= 0.5 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, std::min(layer.opacity, 1.0));
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Finishes pending drawing before the pixels are read directly, as shrink() does.
    cairo_surface_flush(into.surface());
}

graphics::ImagePtr FrameCompositor::draw(const Sources& sources) const {
    const Time& t = sources.time;
    auto out = pictures_.take(width_, height_);
    if (!out) return nullptr;
    std::vector<graphics::ImagePtr> stepped;  // keeps the pictures the steps made alive while drawing
    std::vector<Placement> placed;
    for (const auto& [li, decoded] : sources.layers) {
        graphics::ImagePtr frame = li->pictureStep ? li->pictureStep(decoded, t) : decoded;
        if (!frame) return nullptr;
        // The raw pointer stays valid after the move below, since `stepped` then owns the same
        // picture.
        placed.push_back({frame.get(), li->transformAt(t), li->opacityAt(t), li->cropRectangleAt(t)});
        stepped.push_back(std::move(frame));
    }
    double scale = composition_->renderScale > 0 ? composition_->renderScale : 1;
    drawLayers(*out, sources.instruction ? sources.instruction->backgroundColor : graphics::Color::black(), scale,
               placed);
    if (composition_->animationTool) {
        // The layers are rendered into a second picture because the composed one is their input.
        auto burnt = pictures_.take(width_, height_);
        if (!burnt) return nullptr;
        LayerRenderer::render(*composition_->animationTool, out, t.seconds(), *burnt);
        return burnt;
    }
    return out;
}

}  // namespace media
