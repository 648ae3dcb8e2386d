/*
 * Converts pictures and decoded frames to YUV 4:2:0 at a fixed size with swscale. Both conversions
 * take a target from newFrame(), ask readSize() how much of the source to read, and share one
 * cached scaler, which is rebuilt when source size, format or flags change.
 */
#include "platform/media/FrameConverter.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/MovieWriter.h"

namespace media {

namespace {
// Frames beyond this many are still made, but freed with their last holder instead of reused.
constexpr size_t kKeep = 8;
}  // namespace

FrameConverter::FrameConverter(int width, int height) : width_(width), height_(height) {}
FrameConverter::~FrameConverter() { sws_freeContext(sws_); }

std::shared_ptr<AVFrame> FrameConverter::newFrame() const {
    for (const auto& frame : kept_)
        if (frame.use_count() == 1 && av_frame_is_writable(frame.get())) return frame;
    AVFrame* f = av_frame_alloc();
    if (!f) return nullptr;
    std::shared_ptr<AVFrame> frame(f, [](AVFrame* p) { av_frame_free(&p); });
    f->format = AV_PIX_FMT_YUV420P;
    f->width = width_;
    f->height = height_;
    if (av_frame_get_buffer(f, 0) < 0) return nullptr;
    if (kept_.size() < kKeep) kept_.push_back(frame);
    return frame;
}

bool FrameConverter::fits(const AVFrame& frame) const {
    return frame.format == AV_PIX_FMT_YUV420P && frame.width == width_ && frame.height == height_;
}

void FrameConverter::readSize(int w, int h, int* readW, int* readH) const {
    // For a 1280x720 converter, a 1281x721 source is read as 1280x720 without scaling.
    bool crop = w >= width_ && h >= height_ && evenDimension(w) == width_ && evenDimension(h) == height_;
    *readW = crop ? width_ : w;
    *readH = crop ? height_ : h;
}

std::shared_ptr<AVFrame> FrameConverter::fromPicture(const graphics::Image& picture) {
    auto out = newFrame();
    if (!out) return nullptr;
    int w = 0, h = 0;
    readSize(picture.pixelWidth(), picture.pixelHeight(), &w, &h);
    sws_ = sws_getCachedContext(sws_, w, h, AV_PIX_FMT_BGRA, width_, height_, AV_PIX_FMT_YUV420P,
                                SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
    if (!sws_) return nullptr;
    const uint8_t* src[4] = {picture.data(), nullptr, nullptr, nullptr};
    int stride[4] = {picture.stride(), 0, 0, 0};
    // The stride is still that of the whole picture, so a cropped column is stepped over.
    sws_scale(sws_, src, stride, 0, h, out->data, out->linesize);
    return out;
}

std::shared_ptr<AVFrame> FrameConverter::fromDecoded(const std::shared_ptr<AVFrame>& frame) {
    if (!frame) return nullptr;
    if (fits(*frame)) return frame;
    auto out = newFrame();
    if (!out) return nullptr;
    int w = 0, h = 0;
    readSize(frame->width, frame->height, &w, &h);
    sws_ = sws_getCachedContext(sws_, w, h, static_cast<AVPixelFormat>(frame->format), width_, height_,
                                AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!sws_) return nullptr;
    sws_scale(sws_, frame->data, frame->linesize, 0, h, out->data, out->linesize);
    return out;
}

}  // namespace media
