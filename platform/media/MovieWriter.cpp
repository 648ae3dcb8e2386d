/*
 * Builds a movie by pushing pictures and sound through two FFmpeg encoders into one muxer, all
 * held in State. create() opens the encoders, adds their streams and writes the header, in that
 * order, because the header describes streams that are already set up. Pictures then pass
 * acceptVideoTime, the converter and encodeVideo, and their packets wait in heldVideo until a
 * later picture arrives. Sound collects in a FIFO and leaves in chunks of the encoder's size.
 * finish() drains both paths, writes the trailer and renames the file; abort() deletes it instead.
 */
#include "platform/media/MovieWriter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "platform/media/FFmpeg.h"
#include "platform/media/FrameConverter.h"

extern "C" {
#include <libavutil/audio_fifo.h>
}

namespace fs = std::filesystem;

namespace media {

// Clearing the lowest bit rounds down: 641 gives 640 and 640 stays. Anything below 2 is caught
// first, since 1 would otherwise become 0.
int evenDimension(int v) { return v < 2 ? 2 : v & ~1; }

// The process id keeps processes apart and the atomic counter keeps calls within one process
// apart. For "/a/clip.mov" the first call in process 812 gives "/a/.clip.mov.partial-812-0".
// Staying in the same folder lets the final rename stay on one file system. The name no longer
// ends in the movie's extension, so callers must name the container explicitly.
std::string temporarySibling(const std::string& destination) {
    static std::atomic<unsigned> counter{0};
    fs::path p(destination);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".partial-%d-%u", static_cast<int>(getpid()), counter++);
    return (p.parent_path() / ("." + p.filename().string() + suffix)).string();
}

// Freeing a format context does not close its file, so the file is closed first. Formats flagged
// AVFMT_NOFILE have no file of ours to close.
struct OutputCloser {
    void operator()(AVFormatContext* c) const {
        if (c->pb && !(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct FifoFree { void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); } };

// The two stream pointers belong to `out` and are valid only while it lives. `packet` is scratch
// space shared by both encoders, so it must be emptied or moved from before the next receive.
struct MovieWriter::State {
    MovieSettings settings;
    std::string destination, temporary, error;
    std::unique_ptr<AVFormatContext, OutputCloser> out;
    ff::CodecPtr videoCodec, audioCodec;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    ff::FramePtr videoFrame, audioFrame;
    ff::PacketPtr packet = ff::makePacket();
    std::unique_ptr<FrameConverter> converter;
    std::unique_ptr<AVAudioFifo, FifoFree> fifo;
    // Counted per channel; it doubles as the next chunk's timestamp because the audio time base is
    // one sample.
    int64_t audioSamplesWritten = 0;
    // In ticks of the encoder's time base, not the stream's. AV_NOPTS_VALUE means that no picture
    // has been taken yet.
    int64_t lastVideoPts = AV_NOPTS_VALUE;
    Time videoEnd = Time::invalid();
    // Encoded pictures not yet handed to the muxer: the packet of the
    // latest picture so far and those decoded after it (pictures shown
    // before it). The last picture's duration is only known at finish().
    std::vector<ff::PacketPtr> heldVideo;
    // `finished` means that nothing more may be written; abort() sets it too, so it does not imply
    // success.
    bool headerWritten = false, finished = false;
};

MovieWriter::MovieWriter(std::unique_ptr<State> s) : s_(std::move(s)) {}
MovieWriter::~MovieWriter() { if (s_ && !s_->finished) abort(); }

int MovieWriter::width() const { return s_->settings.width; }
int MovieWriter::height() const { return s_->settings.height; }
const std::string& MovieWriter::lastError() const { return s_->error; }

static bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

static void writeDisplayMatrix(AVStream* st, const foundation::AffineTransform& t) {
    if (t.isIdentity()) return;
    auto* m = reinterpret_cast<int32_t*>(av_stream_new_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
    if (!m) return;
    auto fixed16 = [](double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); };
    m[0] = fixed16(t.a); m[1] = fixed16(t.b); m[2] = 0;
    m[3] = fixed16(t.c); m[4] = fixed16(t.d); m[5] = 0;
    m[6] = fixed16(t.tx); m[7] = fixed16(t.ty); m[8] = 1 << 30;
}


std::unique_ptr<MovieWriter> MovieWriter::create(const std::string& path, const MovieSettings& settings,
                                                 std::string* error) {
    ff::quietLogging();
    // Checked before any work is done; finish() checks again, because a file can appear in the
    // meantime.
    if (fs::exists(path)) { fail(error, "A file already exists at " + path); return nullptr; }
    if (!settings.video && !settings.audio) { fail(error, "A movie needs a video or an audio track"); return nullptr; }
    auto s = std::make_unique<State>();
    s->settings = settings;
    s->destination = path;
    s->temporary = temporarySibling(path);
    if (settings.video) {
        if (settings.width <= 0 || settings.height <= 0) { fail(error, "Invalid video size"); return nullptr; }
        // The stored copy holds the rounded size, so the encoder, the converter and width() and
        // height() all agree on it.
        s->settings.width = evenDimension(settings.width);
        s->settings.height = evenDimension(settings.height);
    }
    AVFormatContext* raw = nullptr;
    int rc = avformat_alloc_output_context2(&raw, nullptr, settings.container.c_str(), s->temporary.c_str());
    if (rc < 0 || !raw) { fail(error, "Unknown container " + settings.container); return nullptr; }
    s->out.reset(raw);
    if (settings.video && !addVideo(*s, error)) return nullptr;
    if (settings.audio && !addAudio(*s, error)) return nullptr;
    // The file is created only after both encoders have opened, so an encoder that fails leaves
    // nothing on disk.
    rc = avio_open(&s->out->pb, s->temporary.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) { fail(error, "Cannot write " + path + ": " + ff::errorText(rc)); return nullptr; }
    AVDictionary* opts = nullptr;
    if (settings.fastStart) av_dict_set(&opts, "movflags", "+faststart", 0);
    rc = avformat_write_header(s->out.get(), &opts);
    av_dict_free(&opts);
    // The writer takes over the state before `rc` is looked at. If the header failed, returning
    // destroys the writer, whose destructor calls abort() and removes the file just created.
    auto writer = std::unique_ptr<MovieWriter>(new MovieWriter(std::move(s)));
    if (rc < 0) { fail(error, "Cannot start movie: " + ff::errorText(rc)); return nullptr; }
    writer->s_->headerWritten = true;
    return writer;
}

bool MovieWriter::addVideo(State& s, std::string* error) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) return fail(error, "No H.264 encoder available");
    s.videoCodec.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = s.videoCodec.get();
    c->width = s.settings.width;
    c->height = s.settings.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one unit of the timescale: at 600, a picture at half a second gets tick 300. A
    // timescale of zero or less falls back to 600.
    c->time_base = AVRational{1, s.settings.timescale > 0 ? s.settings.timescale : 600};
    c->framerate = av_d2q(s.settings.frameRate > 0 ? s.settings.frameRate : 30, 1000);
    c->thread_count = 0;
    // Containers with this flag want the codec's parameter sets once in the header instead of in
    // the stream. Like the options below, it has to be set before avcodec_open2.
    if (s.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c->priv_data, "preset", s.settings.preset.c_str(), 0);
    av_opt_set_int(c->priv_data, "crf", std::clamp(s.settings.crf, 0, 51), 0);
    if (!s.settings.tune.empty()) av_opt_set(c->priv_data, "tune", s.settings.tune.c_str(), 0);
    int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) return fail(error, "Cannot open H.264 encoder: " + ff::errorText(rc));
    s.videoStream = avformat_new_stream(s.out.get(), nullptr);
    // Copied after opening, because the encoder fills in its header data only then.
    avcodec_parameters_from_context(s.videoStream->codecpar, c);
    // Only a request: avformat_write_header may choose another time base, so packets are rescaled
    // to the stream's actual one later.
    s.videoStream->time_base = c->time_base;
    s.videoStream->avg_frame_rate = c->framerate;
    writeDisplayMatrix(s.videoStream, s.settings.transform);
    s.videoFrame = ff::makeFrame();
    s.converter = std::make_unique<FrameConverter>(c->width, c->height);
    return true;
}

bool MovieWriter::addAudio(State& s, std::string* error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return fail(error, "No AAC encoder available");
    s.audioCodec.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = s.audioCodec.get();
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = s.settings.audioFormat.sampleRate;
    av_channel_layout_default(&c->ch_layout, s.settings.audioFormat.channels);
    c->bit_rate = s.settings.audioBitRate;
    c->time_base = AVRational{1, c->sample_rate};
    if (s.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) return fail(error, "Cannot open AAC encoder: " + ff::errorText(rc));
    s.audioStream = avformat_new_stream(s.out.get(), nullptr);
    avcodec_parameters_from_context(s.audioStream->codecpar, c);
    s.audioStream->time_base = c->time_base;
    // The FIFO holds interleaved floats as callers deliver them, while the encoder takes one plane
    // per channel; encodeAudioChunks converts between the two. 4096 is only the starting capacity,
    // as the FIFO grows on write.
    s.fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLT, s.settings.audioFormat.channels, 4096));
    s.audioFrame = ff::makeFrame();
    return true;
}

// Compares whole ticks rather than exact times, so two times that land on the same tick are
// refused: after tick 20, another 20 fails and 21 passes. It records nothing, which lets
// writeVideo and writeVideoFrame both call it for the same picture. Without a video track or after
// the end it returns false and leaves the error text alone.
bool MovieWriter::acceptVideoTime(const Time& pts, int64_t* ticks) {
    State& s = *s_;
    if (!s.videoCodec || s.finished) return false;
    *ticks = ff::ticksFromTime(pts, s.videoCodec->time_base);
    if (*ticks == AV_NOPTS_VALUE || (s.lastVideoPts != AV_NOPTS_VALUE && *ticks <= s.lastVideoPts)) {
        s.error = "Video frame time " + pts.description() + " does not follow the previous frame";
        return false;
    }
    return true;
}

bool MovieWriter::writeVideo(const graphics::Image& picture, const Time& pts) {
    int64_t ticks = 0;
    // Tested before the conversion so that a picture with a bad time costs nothing;
    // writeVideoFrame tests again and is the one that advances lastVideoPts.
    if (!acceptVideoTime(pts, &ticks)) return false;
    auto frame = s_->converter->fromPicture(picture);
    if (!frame) { s_->error = "Cannot convert the picture for the encoder"; return false; }
    return writeVideoFrame(frame, pts);
}

bool MovieWriter::writeVideoFrame(const std::shared_ptr<AVFrame>& frame, const Time& pts) {
    State& s = *s_;
    int64_t ticks = 0;
    if (!frame || !acceptVideoTime(pts, &ticks)) return false;
    auto usable = s.converter->fromDecoded(frame);
    if (!usable) { s.error = "Cannot convert the frame for the encoder"; return false; }
    // A reference of our own: only the pixels are taken over, not the
    // decoder's picture type, aspect or side data (the encoder would
    // follow them).
    AVFrame* f = s.videoFrame.get();
    av_frame_unref(f);
    f->format = usable->format;
    f->width = usable->width;
    f->height = usable->height;
    // The data pointers point into the buffers, so each buffer gets its own reference; the pixels
    // then outlive `usable` for as long as the encoder needs them.
    for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
        f->data[i] = usable->data[i];
        f->linesize[i] = usable->linesize[i];
        if (usable->buf[i]) f->buf[i] = av_buffer_ref(usable->buf[i]);
    }
    f->extended_data = f->data;
    f->pts = ticks;
    // Set before encoding, so a picture that fails to encode still uses up its time.
    s.lastVideoPts = ticks;
    bool ok = encodeVideo(f);
    av_frame_unref(f);
    return ok;
}

// Sends one picture, or null to start draining, then collects whatever packets are ready. There
// may be none, as the encoder looks ahead, or several. EAGAIN (wants more input) and EOF (fully
// drained) are the two normal ways out of the loop.
bool MovieWriter::encodeVideo(AVFrame* frame) {
    State& s = *s_;
    int rc = avcodec_send_frame(s.videoCodec.get(), frame);
    if (rc < 0 && rc != AVERROR_EOF) { s.error = "H.264 encoding failed: " + ff::errorText(rc); return false; }
    while ((rc = avcodec_receive_packet(s.videoCodec.get(), s.packet.get())) >= 0) {
        av_packet_rescale_ts(s.packet.get(), s.videoCodec->time_base, s.videoStream->time_base);
        s.packet->stream_index = s.videoStream->index;
        if (!holdVideoPacket(s.packet.get())) return false;
    }
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF;
}

// Takes over `packet`. A packet of a later picture than every held one
// releases them: none of them can be the last picture any more. So at
// most one picture and the reordered ones before it wait here.
bool MovieWriter::holdVideoPacket(AVPacket* packet) {
    State& s = *s_;
    // The front is always the latest picture held. With packets at 0, 30, 10, 20, 60 in decoding
    // order, 30 releases 0, then 10 and 20 queue behind 30, and 60 releases all three.
    if (!s.heldVideo.empty() && (packet->pts == AV_NOPTS_VALUE || packet->pts > s.heldVideo.front()->pts) &&
        !writeHeldVideo())
        return false;
    auto held = ff::makePacket();
    if (!held) { s.error = "Out of memory for the movie"; return false; }
    // Moving leaves the shared packet blank for the next receive.
    av_packet_move_ref(held.get(), packet);
    s.heldVideo.push_back(std::move(held));
    return true;
}

// Writes in the order held, which is decoding order, as the muxer needs rising decoding times
// within a stream.
bool MovieWriter::writeHeldVideo() {
    State& s = *s_;
    for (auto& packet : s.heldVideo) {
        int rc = av_interleaved_write_frame(s.out.get(), packet.get());
        if (rc < 0) { s.error = "Writing the movie failed: " + ff::errorText(rc); return false; }
    }
    s.heldVideo.clear();
    return true;
}

// Only stored here; endLastPicture checks it during finish(), so it has to be set before that
// call.
void MovieWriter::setVideoEndTime(const Time& end) { s_->videoEnd = end; }

// With an end time, the last picture lasts up to it, and so does the last
// packet in decoding order (its duration closes the track's sample table).
// Both durations are counted from the packet's presentation time, so no
// picture reaches past the end.
bool MovieWriter::endLastPicture() {
    State& s = *s_;
    if (!s.videoEnd.isNumeric() || s.heldVideo.empty()) return true;
    // The front is the movie's last picture only once the encoder has been drained, so finish()
    // calls encodeVideo(nullptr) first.
    AVPacket* last = s.heldVideo.front().get();
    // Held packets are already in the stream's time base, so the end is converted to that one and
    // not to the encoder's.
    int64_t end = ff::ticksFromTime(s.videoEnd, s.videoStream->time_base);
    if (end == AV_NOPTS_VALUE || last->pts == AV_NOPTS_VALUE || end <= last->pts) {
        s.error = "The video end time " + s.videoEnd.description() + " is not after the last picture";
        return false;
    }
    // With the end at 100 and held times 90, 70, 80, the front packet lasts 10 and the last
    // decoded one 20.
    last->duration = end - last->pts;
    AVPacket* lastDecoded = s.heldVideo.back().get();
    if (lastDecoded != last && lastDecoded->pts != AV_NOPTS_VALUE) lastDecoded->duration = end - lastDecoded->pts;
    return true;
}

bool MovieWriter::writeAudio(const float* samples, int frames) {
    State& s = *s_;
    if (!s.audioCodec || s.finished) return false;
    // The FIFO call takes non-const pointers but only reads from them.
    void* data[1] = {const_cast<float*>(samples)};
    if (av_audio_fifo_write(s.fifo.get(), data, frames) < frames) return false;
    return encodeAudioChunks(false);
}

// Encodes full chunks and leaves the rest for the next call; with `final` the short remainder goes
// out too. With chunks of 1024, 2500 queued samples give two chunks and leave 452.
bool MovieWriter::encodeAudioChunks(bool final) {
    State& s = *s_;
    AVCodecContext* c = s.audioCodec.get();
    const int chunk = c->frame_size > 0 ? c->frame_size : 1024;
    const int ch = s.settings.audioFormat.channels;
    std::vector<float> interleaved;
    while (av_audio_fifo_size(s.fifo.get()) >= chunk || (final && av_audio_fifo_size(s.fifo.get()) > 0)) {
        int n = std::min(chunk, av_audio_fifo_size(s.fifo.get()));
        interleaved.resize(static_cast<size_t>(n) * ch);
        void* data[1] = {interleaved.data()};
        av_audio_fifo_read(s.fifo.get(), data, n);
        AVFrame* f = s.audioFrame.get();
        av_frame_unref(f);
        f->format = c->sample_fmt;
        f->nb_samples = n;
        f->sample_rate = c->sample_rate;
        av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
        // Gets new buffers each time, since the encoder may still hold a reference to the previous
        // chunk's.
        if (av_frame_get_buffer(f, 0) < 0) return false;
        for (int k = 0; k < ch; ++k) {
            auto* plane = reinterpret_cast<float*>(f->extended_data[k]);
            // Splits the channels: in stereo, sample 3 of channel 1 comes from index 3 * 2 + 1 =
            // 7.
            for (int i = 0; i < n; ++i) plane[i] = interleaved[static_cast<size_t>(i) * ch + k];
        }
        f->pts = s.audioSamplesWritten;
        s.audioSamplesWritten += n;
        if (!encodeAudio(f)) return false;
    }
    return true;
}

// Works like encodeVideo, but packets go straight to the muxer because no duration has to be
// corrected afterwards.
bool MovieWriter::encodeAudio(AVFrame* frame) {
    State& s = *s_;
    int rc = avcodec_send_frame(s.audioCodec.get(), frame);
    if (rc < 0 && rc != AVERROR_EOF) { s.error = "AAC encoding failed: " + ff::errorText(rc); return false; }
    while ((rc = avcodec_receive_packet(s.audioCodec.get(), s.packet.get())) >= 0) {
        av_packet_rescale_ts(s.packet.get(), s.audioCodec->time_base, s.audioStream->time_base);
        s.packet->stream_index = s.audioStream->index;
        rc = av_interleaved_write_frame(s.out.get(), s.packet.get());
        if (rc < 0) { s.error = "Writing the movie failed: " + ff::errorText(rc); return false; }
    }
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF;
}

bool MovieWriter::finish(std::string* error) {
    State& s = *s_;
    if (s.finished) return fail(error, "The movie is already finished");
    bool ok = true;
    // The order matters: draining delivers the last packets, endLastPicture then sets their
    // durations, and only after that may they be written.
    if (s.videoCodec) ok = encodeVideo(nullptr) && endLastPicture() && writeHeldVideo() && ok;
    // `ok` stands last so the audio encoder is drained even when the video failed, while the
    // earlier failure is kept.
    if (s.audioCodec) ok = encodeAudioChunks(true) && encodeAudio(nullptr) && ok;
    if (ok && s.lastVideoPts == AV_NOPTS_VALUE && s.videoCodec) { s.error = "No video frames were written"; ok = false; }
    if (ok) {
        int rc = av_write_trailer(s.out.get());
        if (rc < 0) { s.error = "Completing the movie failed: " + ff::errorText(rc); ok = false; }
    }
    // Closing flushes buffered bytes before the rename. It also clears the pointer, so a following
    // abort() or the closer does not close it twice.
    avio_closep(&s.out->pb);
    if (ok) {
        std::error_code ec;
        if (fs::exists(s.destination)) { s.error = "A file already exists at " + s.destination; ok = false; }
        else fs::rename(s.temporary, s.destination, ec);
        if (ec) { s.error = "Cannot move the movie into place: " + ec.message(); ok = false; }
    }
    if (!ok) { abort(); return fail(error, s.error); }
    s.finished = true;
    return true;
}

// Sets `finished` first, which stops later writes and keeps the destructor from coming here again.
// The file is closed before removal, and the error code form of remove() keeps a missing file from
// throwing.
void MovieWriter::abort() {
    State& s = *s_;
    s.finished = true;
    if (s.out && s.out->pb) avio_closep(&s.out->pb);
    std::error_code ec;
    fs::remove(s.temporary, ec);
}

}  // namespace media
