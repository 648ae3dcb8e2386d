#pragma once
// Small owners and helpers around FFmpeg's C objects, shared by the
// readers and writers of this layer. Not part of the layer's public API.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

#include "platform/media/Time.h"

namespace media::ff {

struct InputCloser { void operator()(AVFormatContext* c) const { avformat_close_input(&c); } };
struct CodecCloser { void operator()(AVCodecContext* c) const { avcodec_free_context(&c); } };
struct FrameFree { void operator()(AVFrame* f) const { av_frame_free(&f); } };
struct PacketFree { void operator()(AVPacket* p) const { av_packet_free(&p); } };
struct SwsFree { void operator()(SwsContext* s) const { sws_freeContext(s); } };
struct SwrFree { void operator()(SwrContext* s) const { swr_free(&s); } };

using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFree>;

inline FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }
inline PacketPtr makePacket() { return PacketPtr(av_packet_alloc()); }

// FFmpeg's text for an error code.
std::string errorText(int code);

// Keeps FFmpeg's own log to fatal errors (ours carry the details).
void quietLogging();

// How much of a file openInput reads before it returns: the streams are
// probed by decoding their first packets where the header leaves
// something out (WhereNeeded), or always (Always: for copying the streams'
// parameters into another file, which takes all of them).
enum class StreamProbe { WhereNeeded, Always };

// Opens a media file for reading, with quiet logging.
InputPtr openInput(const std::string& path, std::string* error, StreamProbe probe = StreamProbe::WhereNeeded);

// A decoder opened for one stream of an input, decoding on `threads`
// threads (0: as many as FFmpeg finds useful for the cores it may use).
CodecPtr openDecoder(const AVStream* stream, std::string* error, int threads = 0);

// Conversions between stream ticks and media times.
Time timeFromTicks(int64_t ticks, AVRational timeBase);
int64_t ticksFromTime(const Time& t, AVRational timeBase);

}  // namespace media::ff
