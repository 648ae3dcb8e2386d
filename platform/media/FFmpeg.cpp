/*
 * Opens inputs and decoders through FFmpeg and converts between stream ticks and media times.
 * openInput() and openDecoder() hold what they create in owning pointers, so a return on failure
 * releases it; they give null and, if the caller passed `error`, a text built with errorText().
 */
#include "platform/media/FFmpeg.h"

#include <cstring>
#include <mutex>

namespace media::ff {

std::string errorText(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    // For a code it does not know, av_strerror still fills the buffer with a generic text.
    av_strerror(code, buf, sizeof buf);
    return buf;
}

void quietLogging() {
    // The level is global to the process, so it is set once, whichever thread comes first.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

namespace {

// Whether an MP4 or QuickTime header already says everything the readers
// take from a stream: its timing, its picture size or its sound format.
// Probing the streams then decodes frames for nothing: opening a 1080p
// clip took a hundred times as long with the probe.
bool headerDescribesStreams(const AVFormatContext& ctx) {
    // FFmpeg names this demuxer with a comma-separated list, hence the substring search.
    if (!ctx.iformat || !std::strstr(ctx.iformat->name, "mp4") || ctx.nb_streams == 0) return false;
    for (unsigned i = 0; i < ctx.nb_streams; ++i) {
        const AVStream* st = ctx.streams[i];
        const AVCodecParameters* par = st->codecpar;
        bool timed = st->duration > 0 && st->start_time != AV_NOPTS_VALUE && par->codec_id != AV_CODEC_ID_NONE;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && !(timed && par->width > 0 && par->height > 0)) return false;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO && !(timed && par->sample_rate > 0 && par->ch_layout.nb_channels > 0))
            return false;
    }
    return true;
}

}  // namespace

InputPtr openInput(const std::string& path, std::string* error, StreamProbe probe) {
    quietLogging();
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    // A failed open frees the context itself and leaves `raw` null, so ownership starts only
    // below.
    if (rc < 0) {
        if (error) *error = "Cannot open media file " + path + ": " + errorText(rc);
        return nullptr;
    }
    InputPtr ctx(raw);
    if (probe == StreamProbe::WhereNeeded && headerDescribesStreams(*ctx)) return ctx;
    rc = avformat_find_stream_info(ctx.get(), nullptr);
    if (rc < 0) {
        if (error) *error = "Cannot read media file " + path + ": " + errorText(rc);
        return nullptr;
    }
    return ctx;
}

CodecPtr openDecoder(const AVStream* stream, std::string* error, int threads) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        if (error) *error = std::string("No decoder for ") + avcodec_get_name(stream->codecpar->codec_id);
        return nullptr;
    }
    CodecPtr ctx(avcodec_alloc_context3(codec));
    // The decoder needs the stream's parameters, extradata included, before it is opened.
    avcodec_parameters_to_context(ctx.get(), stream->codecpar);
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = threads;
    int rc = avcodec_open2(ctx.get(), codec, nullptr);
    if (rc < 0) {
        if (error) *error = "Cannot open decoder: " + errorText(rc);
        return nullptr;
    }
    return ctx;
}

Time timeFromTicks(int64_t ticks, AVRational tb) {
    // A base of 1/30000 keeps ticks exact: 3003 becomes 3003/30000. Others go to 90000ths: 10
    // ticks of 1001/30000 become 30030/90000.
    if (tb.num == 1 && tb.den > 0) return Time(ticks, tb.den);
    return Time(av_rescale_q(ticks, tb, AVRational{1, 90000}), 90000);
}

int64_t ticksFromTime(const Time& t, AVRational tb) {
    if (!t.isNumeric()) return AV_NOPTS_VALUE;
    // Rounds to the nearest tick, so 1/600 s in milliseconds gives 2; the extreme int64 values
    // pass through unscaled.
    return av_rescale_q_rnd(t.value, AVRational{1, t.timescale}, tb,
                            static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
}

}  // namespace media::ff
