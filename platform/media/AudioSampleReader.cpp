#include "platform/media/AudioSampleReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/FFmpeg.h"

namespace media {

struct AudioSampleReader::State {
    ff::InputPtr input;
    ff::CodecPtr codec;
    AVStream* stream = nullptr;
    int streamIndex = -1;
    AudioFormat format;
    ff::PacketPtr packet = ff::makePacket();
    ff::FramePtr frame = ff::makeFrame();
    ff::SwrPtr swr;
    double speed = 1.0;
    double startSeconds = 0;   // where reading was asked to begin (source time)
    bool trimmed = false;      // leading samples before startSeconds dropped
    bool eof = false, flushed = false, drained = false;
    std::vector<float> pending;  // converted samples not yet handed out
    size_t pendingPos = 0;
};

AudioSampleReader::AudioSampleReader(std::unique_ptr<State> s) : s_(std::move(s)) {}
AudioSampleReader::~AudioSampleReader() = default;

std::unique_ptr<AudioSampleReader> AudioSampleReader::open(const std::string& path, int streamIndex,
                                                           AudioFormat format, std::string* error) {
    auto s = std::make_unique<State>();
    s->input = ff::openInput(path, error);
    if (!s->input) return nullptr;
    if (streamIndex < 0 || streamIndex >= static_cast<int>(s->input->nb_streams) ||
        s->input->streams[streamIndex]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
        if (error) *error = "No such audio track in " + path;
        return nullptr;
    }
    s->streamIndex = streamIndex;
    s->stream = s->input->streams[streamIndex];
    for (unsigned i = 0; i < s->input->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex) s->input->streams[i]->discard = AVDISCARD_ALL;
    s->codec = ff::openDecoder(s->stream, error);
    if (!s->codec) return nullptr;
    s->format = format;
    auto reader = std::unique_ptr<AudioSampleReader>(new AudioSampleReader(std::move(s)));
    if (!reader->seek(Time::zero(), 1.0)) {
        if (error) *error = "Cannot set up audio conversion for " + path;
        return nullptr;
    }
    return reader;
}

bool AudioSampleReader::seek(const Time& t, double speed) {
    State& s = *s_;
    if (!(speed > 0) || !t.isNumeric()) return false;
    s.speed = speed;
    s.startSeconds = t.seconds();
    s.trimmed = false;
    s.eof = s.flushed = s.drained = false;
    s.pending.clear();
    s.pendingPos = 0;
    avcodec_flush_buffers(s.codec.get());
    int64_t ticks = ff::ticksFromTime(t, s.stream->time_base);
    if (av_seek_frame(s.input.get(), s.streamIndex, ticks, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(s.input.get(), s.streamIndex, 0, AVSEEK_FLAG_BACKWARD);

    // The source is declared `speed` times its rate, so the output holds
    // 1/speed as many samples for the same stretch of source.
    int inRate = std::max(1, static_cast<int>(std::lround(s.codec->sample_rate * speed)));
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, s.format.channels);
    AVChannelLayout inLayout{};  // copying into a layout first frees its channel map: it must start empty
    if (s.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || s.codec->ch_layout.nb_channels == 0)
        av_channel_layout_default(&inLayout, std::max(1, s.codec->ch_layout.nb_channels));
    else
        av_channel_layout_copy(&inLayout, &s.codec->ch_layout);
    SwrContext* raw = nullptr;
    int rc = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, s.format.sampleRate,
                                 &inLayout, s.codec->sample_fmt, inRate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    s.swr.reset(raw);
    return rc >= 0 && swr_init(raw) >= 0;
}

// Decodes the next frame (or drains the resampler) into `pending`.
bool AudioSampleReader::refill() {
    State& s = *s_;
    if (s.drained) return false;
    while (true) {
        int rc = avcodec_receive_frame(s.codec.get(), s.frame.get());
        if (rc == AVERROR(EAGAIN) && !s.flushed) {
            rc = av_read_frame(s.input.get(), s.packet.get());
            if (rc < 0) {
                avcodec_send_packet(s.codec.get(), nullptr);
                s.flushed = true;
            } else {
                if (s.packet->stream_index == s.streamIndex) avcodec_send_packet(s.codec.get(), s.packet.get());
                av_packet_unref(s.packet.get());
            }
            continue;
        }
        const int ch = s.format.channels;
        if (rc < 0) {
            // End of stream: collect what the resampler still holds.
            int out = swr_get_out_samples(s.swr.get(), 0);
            s.drained = true;
            if (out <= 0) return false;
            s.pending.assign(static_cast<size_t>(out) * ch, 0.f);
            uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(s.pending.data())};
            int got = swr_convert(s.swr.get(), dst, out, nullptr, 0);
            s.pending.resize(static_cast<size_t>(std::max(got, 0)) * ch);
            s.pendingPos = 0;
            return got > 0;
        }
        AVFrame* f = s.frame.get();
        int out = swr_get_out_samples(s.swr.get(), f->nb_samples);
        s.pending.assign(static_cast<size_t>(std::max(out, 0)) * ch, 0.f);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(s.pending.data())};
        int got = swr_convert(s.swr.get(), dst, out, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        s.pending.resize(static_cast<size_t>(std::max(got, 0)) * ch);
        s.pendingPos = 0;
        if (!s.trimmed) {
            // Drop what lies before the asked start (seeks land on packet edges).
            int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
            double frameStart = pts == AV_NOPTS_VALUE ? s.startSeconds : pts * av_q2d(s.stream->time_base);
            double lead = (s.startSeconds - frameStart) / s.speed * s.format.sampleRate;
            if (lead > 0) {
                size_t drop = std::min(s.pending.size(), static_cast<size_t>(std::lround(lead)) * ch);
                s.pendingPos = drop;
                if (drop == s.pending.size()) { av_frame_unref(f); continue; }
            }
            s.trimmed = true;
        }
        av_frame_unref(f);
        if (s.pendingPos < s.pending.size()) return true;
    }
}

int AudioSampleReader::read(float* out, int frames) {
    State& s = *s_;
    const int ch = s.format.channels;
    int done = 0;
    while (done < frames) {
        if (s.pendingPos >= s.pending.size() && !refill()) break;
        size_t avail = (s.pending.size() - s.pendingPos) / ch;
        size_t take = std::min(avail, static_cast<size_t>(frames - done));
        std::memcpy(out + static_cast<size_t>(done) * ch, s.pending.data() + s.pendingPos, take * ch * sizeof(float));
        s.pendingPos += take * ch;
        done += static_cast<int>(take);
    }
    return done;
}

}  // namespace media
