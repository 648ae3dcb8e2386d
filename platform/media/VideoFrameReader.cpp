#include "platform/media/VideoFrameReader.h"

#include "platform/media/FFmpeg.h"
#include "platform/media/PictureRecycler.h"
#include "platform/media/WorkProbe.h"
#include "platform/media/YuvPicture.h"

namespace media {

struct VideoFrameReader::State {
    ff::InputPtr input;
    ff::CodecPtr codec;
    AVStream* stream = nullptr;
    int streamIndex = -1;
    ff::PacketPtr packet = ff::makePacket();
    ff::FramePtr current = ff::makeFrame();
    ff::FramePtr next = ff::makeFrame();
    bool haveCurrent = false, haveNext = false, eof = false, flushed = false;
    int64_t currentPts = 0, nextPts = 0;
    ff::SwsPtr sws;
    // Shrinking a 4:2:0 frame: its planes scaled (planeSws) into `shrunk`,
    // then converted at the small size.
    ff::SwsPtr planeSws;
    ff::FramePtr shrunk = ff::makeFrame();
    graphics::ImagePtr picture;
    // Pictures still held by callers are never written; the others are reused.
    PictureRecycler pictures{6};
    int64_t picturePts = AV_NOPTS_VALUE;
    bool previewDecoding = false;
    bool quick = false;      // decoding for a small view (see setPreviewDecoding)
    // In the quick mode, frames that end by this time are not shown.
    int64_t unseenBefore = AV_NOPTS_VALUE;
    int decoderThreads = 0;  // what the open decoder was opened with
};

namespace {

// Threads of a decoder in the quick mode. Small views come in numbers (a
// collage's nine cells): each decoder on one thread keeps every core busy
// with the others' work, where frame threads would multiply the decoders'
// memory and their threads' switches for nothing. One thread decodes a
// 1080p frame several times faster than a frame lasts.
constexpr int kQuickDecoderThreads = 1;

}  // namespace

VideoFrameReader::VideoFrameReader(std::unique_ptr<State> s) : s_(std::move(s)) {}
VideoFrameReader::~VideoFrameReader() = default;

std::unique_ptr<VideoFrameReader> VideoFrameReader::open(const std::string& path, int streamIndex,
                                                         std::string* error) {
    auto s = std::make_unique<State>();
    s->input = ff::openInput(path, error);
    if (!s->input) return nullptr;
    if (streamIndex < 0 || streamIndex >= static_cast<int>(s->input->nb_streams) ||
        s->input->streams[streamIndex]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) {
        if (error) *error = "No such video track in " + path;
        return nullptr;
    }
    s->streamIndex = streamIndex;
    s->stream = s->input->streams[streamIndex];
    for (unsigned i = 0; i < s->input->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex) s->input->streams[i]->discard = AVDISCARD_ALL;
    s->codec = ff::openDecoder(s->stream, error);
    if (!s->codec) return nullptr;
    return std::unique_ptr<VideoFrameReader>(new VideoFrameReader(std::move(s)));
}

void VideoFrameReader::setPreviewDecoding(bool on) {
    s_->previewDecoding = on;
    if (!on) decodeQuickly(false);
}

void VideoFrameReader::decodeQuickly(bool on) {
    State& s = *s_;
    if (s.quick == on) return;
    s.quick = on;
    applyDecodingMode();
    if (!on && s.haveCurrent) {
        // Frames decoded so far lack the filter: decode again from the key frame.
        s.haveCurrent = false;
        s.picturePts = AV_NOPTS_VALUE;
    }
}

// The quick mode skips the in-loop deblocking filter on every frame and
// allows the decoder's shortcuts that bend the standard (FFmpeg's "fast"
// flag, which some decoders take).
void VideoFrameReader::applyDecodingMode() {
    AVCodecContext& codec = *s_->codec;
    codec.skip_loop_filter = s_->quick ? AVDISCARD_ALL : AVDISCARD_DEFAULT;
    if (s_->quick) codec.flags2 |= AV_CODEC_FLAG2_FAST;
    else codec.flags2 &= ~AV_CODEC_FLAG2_FAST;
}

int VideoFrameReader::width() const { return s_->stream->codecpar->width; }
int VideoFrameReader::height() const { return s_->stream->codecpar->height; }

Time VideoFrameReader::lastFrameTime() const {
    return s_->haveCurrent ? ff::timeFromTicks(s_->currentPts, s_->stream->time_base) : Time::invalid();
}

bool VideoFrameReader::seek(int64_t ticks) {
    // Restarting at a key frame, the decoder may as well be opened anew
    // with the threads its mode wants; kept as it is when that fails.
    const int threads = s_->quick ? kQuickDecoderThreads : 0;
    ff::CodecPtr reopened = threads != s_->decoderThreads ? ff::openDecoder(s_->stream, nullptr, threads) : nullptr;
    if (reopened) {
        s_->codec = std::move(reopened);
        s_->decoderThreads = threads;
        applyDecodingMode();
    } else {
        avcodec_flush_buffers(s_->codec.get());
    }
    s_->haveCurrent = s_->haveNext = s_->eof = s_->flushed = false;
    return av_seek_frame(s_->input.get(), s_->streamIndex, ticks, AVSEEK_FLAG_BACKWARD) >= 0 ||
           av_seek_frame(s_->input.get(), s_->streamIndex, ticks, AVSEEK_FLAG_ANY) >= 0;
}

bool VideoFrameReader::decodeNext(AVFrame* into) {
    while (true) {
        int rc = avcodec_receive_frame(s_->codec.get(), into);
        if (rc >= 0) {
            WorkProbe::note(PictureWork::Decode);
            if (s_->quick) WorkProbe::note(PictureWork::QuickDecode);
            return true;
        }
        if (rc == AVERROR_EOF || s_->flushed) { s_->eof = true; return false; }
        if (rc != AVERROR(EAGAIN)) { s_->eof = true; return false; }
        rc = av_read_frame(s_->input.get(), s_->packet.get());
        if (rc < 0) {
            avcodec_send_packet(s_->codec.get(), nullptr);
            s_->flushed = true;
            continue;
        }
        if (s_->packet->stream_index == s_->streamIndex) {
            // A frame no other frame refers to and that is over before
            // the one asked for is not decoded at all.
            const AVPacket& p = *s_->packet;
            const bool unseen = s_->unseenBefore != AV_NOPTS_VALUE && p.pts != AV_NOPTS_VALUE && p.duration > 0 &&
                                p.pts + p.duration <= s_->unseenBefore;
            s_->codec->skip_frame = unseen ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
            avcodec_send_packet(s_->codec.get(), s_->packet.get());
        }
        av_packet_unref(s_->packet.get());
    }
}

static int64_t framePts(const AVFrame* f) {
    return f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
}

// Decodes up to the frame showing at `t`: false when there is none.
bool VideoFrameReader::position(const Time& t) {
    State& s = *s_;
    int64_t want = ff::ticksFromTime(t, s.stream->time_base);
    if (want == AV_NOPTS_VALUE) return false;
    s.unseenBefore = s.quick ? want : AV_NOPTS_VALUE;
    int64_t farAhead = av_rescale_q(2, AVRational{1, 1}, s.stream->time_base);
    if (!s.haveCurrent || want < s.currentPts || want > s.currentPts + farAhead) {
        // Jumping back or far ahead: restart at the key frame before `want`.
        seek(want);
        if (!decodeNext(s.current.get())) return false;
        s.haveCurrent = true;
        s.currentPts = framePts(s.current.get());
    }
    while (true) {
        if (!s.haveNext && !s.eof) {
            s.haveNext = decodeNext(s.next.get());
            if (s.haveNext) s.nextPts = framePts(s.next.get());
        }
        if (!s.haveNext || s.nextPts > want) break;
        std::swap(s.current, s.next);
        s.currentPts = s.nextPts;
        s.haveNext = false;
        av_frame_unref(s.next.get());
    }
    return true;
}

std::shared_ptr<AVFrame> VideoFrameReader::decodedFrameAt(const Time& t) {
    if (s_->previewDecoding) decodeQuickly(false);  // drawn at full size
    if (!position(t)) return nullptr;
    AVFrame* copy = av_frame_clone(s_->current.get());
    if (!copy) return nullptr;
    return std::shared_ptr<AVFrame>(copy, [](AVFrame* f) { av_frame_free(&f); });
}

// The 4:2:0 frame `f` with its planes scaled to w x h (area-averaged when
// shrinking): several times cheaper than scaling while converting to RGB.
const AVFrame* VideoFrameReader::shrink(const AVFrame& f, int w, int h) {
    State& s = *s_;
    AVFrame* out = s.shrunk.get();
    if (out->width != w || out->height != h || out->format != f.format) {
        av_frame_unref(out);
        out->width = w;
        out->height = h;
        out->format = f.format;
        if (av_frame_get_buffer(out, 0) < 0) return nullptr;
    }
    av_frame_copy_props(out, &f);  // colour range and matrix
    const auto format = static_cast<AVPixelFormat>(f.format);
    const int flags = w < f.width && h < f.height ? SWS_AREA : SWS_BICUBIC;
    s.planeSws.reset(sws_getCachedContext(s.planeSws.release(), f.width, f.height, format, w, h, format, flags, nullptr,
                                          nullptr, nullptr));
    if (!s.planeSws) return nullptr;
    WorkProbe::note(PictureWork::Scale);
    sws_scale(s.planeSws.get(), f.data, f.linesize, 0, f.height, out->data, out->linesize);
    return out;
}

graphics::ImagePtr VideoFrameReader::frameAt(const Time& t, int width, int height) {
    State& s = *s_;
    if (s.previewDecoding)
        decodeQuickly(width > 0 && height > 0 && 2 * width <= this->width() && 2 * height <= this->height());
    if (!position(t)) return nullptr;
    const AVFrame* f = s.current.get();
    const int w = width > 0 ? width : f->width, h = height > 0 ? height : f->height;
    if (s.picture && s.picturePts == s.currentPts && s.picture->pixelWidth() == w && s.picture->pixelHeight() == h)
        return s.picture;

    s.picture.reset();  // ours no more: the recycler may hand it out again
    s.picture = s.pictures.take(w, h);
    if (!s.picture) return nullptr;
    const bool scaled = w != f->width || h != f->height;
    WorkProbe::note(PictureWork::Convert);
    if (convertsYuvFormat(f->format)) {
        const AVFrame* planes = scaled ? shrink(*f, w, h) : f;
        if (!planes) return nullptr;
        yuvToPicture(*planes, *s.picture);
        s.picturePts = s.currentPts;
        return s.picture;
    }
    // Scaled, or a rarer format: swscale, with the rounding that keeps
    // colours where they are.
    const int flags = !scaled ? SWS_BILINEAR : (w < f->width && h < f->height ? SWS_AREA : SWS_BICUBIC);
    s.sws.reset(sws_getCachedContext(s.sws.release(), f->width, f->height, static_cast<AVPixelFormat>(f->format), w,
                                     h, AV_PIX_FMT_BGRA, flags | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                     nullptr, nullptr));
    if (!s.sws) return nullptr;
    uint8_t* dst[4] = {s.picture->data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {s.picture->stride(), 0, 0, 0};
    if (scaled) WorkProbe::note(PictureWork::Scale);
    sws_scale(s.sws.get(), f->data, f->linesize, 0, f->height, dst, dstStride);
    s.picture->markDirty();
    s.picturePts = s.currentPts;
    return s.picture;
}

}  // namespace media
