/*
 * Decodes one or more audio streams of a file in a single forward pass, converting each to
 * interleaved floats at the asked rate and speed. A read takes from its stream's buffer; when that
 * is empty, packets are read from the shared input and decoded into whichever stream they belong
 * to, so reading one stream also fills the others. Seeking moves all streams together, empties
 * their buffers and builds new resamplers, which is why opening ends with a seek. At the end of
 * the file decoders and resamplers are emptied once, and nothing more comes until the next seek.
 */
#include "platform/media/AudioSampleReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/FFmpeg.h"

namespace media {

// One stream being read, with its own decoder, resampler and buffer. pending and pendingPos count
// single floats, not frames, so unreadFrames divides by the channels: 2048 unread floats in stereo
// are 1024 frames.
struct AudioSampleReader::Member {
    int streamIndex = -1;
    AVStream* stream = nullptr;
    ff::CodecPtr codec;
    ff::SwrPtr swr;
    bool trimmed = false;  // leading samples before the start dropped
    bool drained = false;  // decoder and resampler emptied at the end
    std::vector<float> pending;  // converted samples not yet handed out
    size_t pendingPos = 0;

    size_t unreadFrames(int channels) const { return (pending.size() - pendingPos) / channels; }
};

// What the members share. One packet and one frame are reused for all of them, so each is
// unreferenced after use.
struct AudioSampleReader::State {
    ff::InputPtr input;
    std::vector<Member> members;
    std::vector<int> memberOfStream;  // by stream index; -1 for streams not read
    AudioFormat format;
    ff::PacketPtr packet = ff::makePacket();
    ff::FramePtr frame = ff::makeFrame();
    double speed = 1.0;
    double startSeconds = 0;  // where reading was asked to begin (source time)
    bool inputEnded = false;
};

AudioSampleReader::AudioSampleReader(std::unique_ptr<State> s) : s_(std::move(s)) {}
AudioSampleReader::~AudioSampleReader() = default;

std::unique_ptr<AudioSampleReader> AudioSampleReader::open(const std::string& path, int streamIndex,
                                                           AudioFormat format, std::string* error) {
    return open(path, std::vector<int>{streamIndex}, format, error);
}

std::unique_ptr<AudioSampleReader> AudioSampleReader::open(const std::string& path,
                                                           const std::vector<int>& streamIndexes, AudioFormat format,
                                                           std::string* error) {
    auto s = std::make_unique<State>();
    s->input = ff::openInput(path, error);
    if (!s->input) return nullptr;
    const int streams = static_cast<int>(s->input->nb_streams);
    s->memberOfStream.assign(static_cast<size_t>(streams), -1);
    for (int index : streamIndexes) {
        // An index that already has a member is refused too: each packet is decoded into one
        // buffer only, so a stream cannot serve two members.
        if (index < 0 || index >= streams || s->memberOfStream[static_cast<size_t>(index)] >= 0 ||
            s->input->streams[index]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
            if (error) *error = "No such audio track in " + path;
            return nullptr;
        }
        Member m;
        m.streamIndex = index;
        m.stream = s->input->streams[index];
        m.codec = ff::openDecoder(m.stream, error);
        if (!m.codec) return nullptr;
        s->memberOfStream[static_cast<size_t>(index)] = static_cast<int>(s->members.size());
        s->members.push_back(std::move(m));
    }
    if (s->members.empty()) {
        if (error) *error = "No audio track asked of " + path;
        return nullptr;
    }
    // Tells the demuxer to drop packets of streams nobody reads.
    for (int i = 0; i < streams; ++i)
        if (s->memberOfStream[static_cast<size_t>(i)] < 0) s->input->streams[i]->discard = AVDISCARD_ALL;
    s->format = format;
    auto reader = std::unique_ptr<AudioSampleReader>(new AudioSampleReader(std::move(s)));
    // Creates the resamplers, without which no frame can be converted.
    if (!reader->seek(Time::zero(), 1.0)) {
        if (error) *error = "Cannot set up audio conversion for " + path;
        return nullptr;
    }
    return reader;
}

namespace {

// A resampler from the decoder's sound, declared `speed` times its rate, to
// `format`: the output holds 1/speed as many samples for the same stretch.
SwrContext* resamplerFor(const AVCodecContext& codec, double speed, const AudioFormat& format) {
    // Speed 2 declares 44100 Hz sound as 88200 Hz, so at 44100 Hz output each source second
    // becomes 22050 samples, half as long and an octave higher.
    int inRate = std::max(1, static_cast<int>(std::lround(codec.sample_rate * speed)));
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, format.channels);
    AVChannelLayout inLayout{};  // copying into a layout first frees its channel map: it must start empty
    // A decoder may give only a channel count, or not even that; the default layout for the count,
    // at least one channel, stands in.
    if (codec.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec.ch_layout.nb_channels == 0)
        av_channel_layout_default(&inLayout, std::max(1, codec.ch_layout.nb_channels));
    else
        av_channel_layout_copy(&inLayout, &codec.ch_layout);
    SwrContext* raw = nullptr;
    int rc = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, format.sampleRate, &inLayout, codec.sample_fmt,
                                 inRate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (rc < 0 || swr_init(raw) < 0) {
        swr_free(&raw);
        return nullptr;
    }
    return raw;
}

}  // namespace

bool AudioSampleReader::seek(const Time& t, double speed) {
    State& s = *s_;
    // Written as a negation so that NaN is refused along with zero and negative speeds.
    if (!(speed > 0) || !t.isNumeric()) return false;
    s.speed = speed;
    s.startSeconds = t.seconds();
    s.inputEnded = false;
    Member& first = s.members.front();
    int64_t ticks = ff::ticksFromTime(t, first.stream->time_base);
    // Backward lands at or before the target, and the surplus is trimmed after decoding. If the
    // seek fails, reading starts from tick 0 and the same trimming drops everything up to the
    // start.
    if (av_seek_frame(s.input.get(), first.streamIndex, ticks, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(s.input.get(), first.streamIndex, 0, AVSEEK_FLAG_BACKWARD);
    bool ready = true;
    // A failed resampler does not end the loop, so every member is still reset.
    for (Member& m : s.members) {
        m.trimmed = m.drained = false;
        m.pending.clear();
        m.pendingPos = 0;
        // Drops sound from before the seek, and lets a decoder that was drained at the end of the
        // file take packets again.
        avcodec_flush_buffers(m.codec.get());
        m.swr.reset(resamplerFor(*m.codec, speed, s.format));
        ready = ready && m.swr;
    }
    return ready;
}

// Converts a decoded frame onto the end of the member's buffer, dropping
// what lies before the asked start (seeks land on packet edges).
void AudioSampleReader::appendFrame(Member& m, AVFrame* f) {
    State& s = *s_;
    const int ch = s.format.channels;
    // Removes samples already handed out, so the buffer does not grow with the length of the file.
    if (m.pendingPos > 0) {
        m.pending.erase(m.pending.begin(), m.pending.begin() + static_cast<std::ptrdiff_t>(m.pendingPos));
        m.pendingPos = 0;
    }
    size_t at = m.pending.size();
    // This is an upper bound: the buffer is sized for it, then cut to what the conversion really
    // returned, or to nothing if it failed.
    int out = std::max(swr_get_out_samples(m.swr.get(), f ? f->nb_samples : 0), 0);
    m.pending.resize(at + static_cast<size_t>(out) * ch);
    // Taken after the resize, which may have moved the buffer.
    uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(m.pending.data() + at)};
    int got = f ? swr_convert(m.swr.get(), dst, out, const_cast<const uint8_t**>(f->extended_data), f->nb_samples)
                : swr_convert(m.swr.get(), dst, out, nullptr, 0);
    m.pending.resize(at + static_cast<size_t>(std::max(got, 0)) * ch);
    if (m.trimmed || !f) return;
    int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    // A frame without a timestamp is taken to begin at the asked start, so nothing is cut from it.
    double frameStart = pts == AV_NOPTS_VALUE ? s.startSeconds : pts * av_q2d(m.stream->time_base);
    // Source seconds become output frames. Asked for 1.0 s with a frame from 0.99 s, at speed 1
    // and 44100 Hz, the lead is 441 frames, or 882 floats in stereo.
    double lead = (s.startSeconds - frameStart) / s.speed * s.format.sampleRate;
    size_t added = m.pending.size() - at;
    size_t drop = lead > 0 ? std::min(added, static_cast<size_t>(std::lround(lead)) * ch) : 0;
    m.pending.erase(m.pending.begin() + static_cast<std::ptrdiff_t>(at),
                    m.pending.begin() + static_cast<std::ptrdiff_t>(at + drop));
    // Set only once some samples survive. A frame lying wholly before the start is dropped
    // entirely and the next one is checked again.
    if (drop < added) m.trimmed = true;
}

void AudioSampleReader::receiveFrames(Member& m) {
    AVFrame* f = s_->frame.get();
    // One packet can yield several frames or none; a negative result means the decoder wants more
    // input, has ended or has failed.
    while (avcodec_receive_frame(m.codec.get(), f) >= 0) {
        appendFrame(m, f);
        av_frame_unref(f);
    }
}

// Reads one packet and decodes it into its stream's buffer; false at the
// end of the file.
bool AudioSampleReader::readPacket() {
    State& s = *s_;
    AVPacket* packet = s.packet.get();
    if (av_read_frame(s.input.get(), packet) < 0) return false;
    int index = packet->stream_index;
    int member = index >= 0 && index < static_cast<int>(s.memberOfStream.size())
                     ? s.memberOfStream[static_cast<size_t>(index)] : -1;
    if (member >= 0) {
        Member& m = s.members[static_cast<size_t>(member)];
        // The decoder takes no more until its finished frames are collected, so those are received
        // and the same packet is sent again.
        if (avcodec_send_packet(m.codec.get(), packet) == AVERROR(EAGAIN)) {
            receiveFrames(m);
            avcodec_send_packet(m.codec.get(), packet);
        }
        receiveFrames(m);
    }
    av_packet_unref(packet);
    return true;
}

// The end of the file: every decoder and resampler gives up what it holds.
void AudioSampleReader::finishStreams() {
    State& s = *s_;
    s.inputEnded = true;
    for (Member& m : s.members) {
        // A null packet starts draining. The decoder goes first because its last frames still pass
        // through the resampler, which is emptied after it.
        avcodec_send_packet(m.codec.get(), nullptr);
        receiveFrames(m);
        appendFrame(m, nullptr);
        m.drained = true;
    }
}

// True when another member has more than kMaxAheadSeconds of unread sound. This bounds memory when
// one stream is read and the rest are not; with a single member it is never true.
bool AudioSampleReader::othersFull(const Member& m) const {
    const State& s = *s_;
    const auto limit = static_cast<size_t>(kMaxAheadSeconds * s.format.sampleRate);
    return std::any_of(s.members.begin(), s.members.end(), [&](const Member& other) {
        return &other != &m && other.unreadFrames(s.format.channels) > limit;
    });
}

// Fills the member's buffer with at least one more sample frame; false at
// its end (or when the others are too far ahead).
bool AudioSampleReader::refill(Member& m) {
    State& s = *s_;
    // Loops because a packet may belong to another member or give no samples yet. The buffer is
    // checked before the end flags, so the samples released by finishStreams are still delivered.
    while (m.unreadFrames(s.format.channels) == 0) {
        if (m.drained || s.inputEnded) return false;
        if (othersFull(m)) return false;
        if (!readPacket()) finishStreams();
    }
    return true;
}

// Copies from the buffer and refills it as needed. A result below `frames` means the stream's end
// or that refill stopped because another member is too far ahead; in the second case reading that
// member lets this one go on. The rest of `out` is left untouched, and an unknown member gives 0.
int AudioSampleReader::read(size_t member, float* out, int frames) {
    State& s = *s_;
    if (member >= s.members.size()) return 0;
    Member& m = s.members[member];
    const int ch = s.format.channels;
    int done = 0;
    while (done < frames) {
        if (m.unreadFrames(ch) == 0 && !refill(m)) break;
        size_t take = std::min(m.unreadFrames(ch), static_cast<size_t>(frames - done));
        std::memcpy(out + static_cast<size_t>(done) * ch, m.pending.data() + m.pendingPos, take * ch * sizeof(float));
        m.pendingPos += take * ch;
        done += static_cast<int>(take);
    }
    return done;
}

}  // namespace media
