/*
 * Copies the audio and video packets of a time range into a new file without decoding them. It
 * picks the streams to keep, writes the header, seeks back to a key frame, then shifts each packet
 * so the copy starts near zero and hands it to the muxer. The output goes to a temporary sibling
 * that is renamed at the end. OutputOwner cleans up on every early return, so the steps can simply
 * return when they fail.
 */
#include "platform/media/PassthroughCopier.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/media/Asset.h"
#include "platform/media/FFmpeg.h"
#include "platform/media/MovieWriter.h"

namespace media {

namespace {

// Closes the file before removing it. `keep` is set only after the rename; until then, leaving
// copy() in any way deletes the temporary file.
struct OutputOwner {
    AVFormatContext* ctx = nullptr;
    std::string temporary;
    bool keep = false;
    ~OutputOwner() {
        if (ctx) {
            if (ctx->pb) avio_closep(&ctx->pb);
            avformat_free_context(ctx);
        }
        if (!keep && !temporary.empty()) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
        }
    }
};

bool copyFailed(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

bool PassthroughCopier::copy(const std::string& source, const std::string& destination, FileType type,
                             const TimeRange& range, bool fastStart, const std::atomic<bool>& cancelled,
                             const std::function<void(double)>& progress, std::string* error) {
    if (std::filesystem::exists(destination)) return copyFailed(error, "A file already exists at " + destination);
    ff::InputPtr in = ff::openInput(source, error, ff::StreamProbe::Always);
    if (!in) return false;
    OutputOwner out;
    out.temporary = temporarySibling(destination);
    if (avformat_alloc_output_context2(&out.ctx, nullptr, containerName(type), out.temporary.c_str()) < 0 || !out.ctx)
        return copyFailed(error, "Cannot create the output file");
    // Maps input stream numbers to output ones, with -1 for streams left out. With data, video and
    // audio streams in that order it becomes -1, 0, 1.
    std::vector<int> map(in->nb_streams, -1);
    int videoIndex = -1, soundTracks = 0;
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        AVStream* st = in->streams[i];
        auto kind = st->codecpar->codec_type;
        if (kind != AVMEDIA_TYPE_VIDEO && kind != AVMEDIA_TYPE_AUDIO) continue;
        if (type == FileType::AppleM4A && kind != AVMEDIA_TYPE_AUDIO) continue;
        if (kind == AVMEDIA_TYPE_AUDIO && soundTracks++ >= Asset::kMaxSoundTracks) continue;  // as Asset plays them
        AVStream* os = avformat_new_stream(out.ctx, nullptr);
        avcodec_parameters_copy(os->codecpar, st->codecpar);
        // Zero lets the muxer choose the tag, since the source container's tag may not be valid in
        // this one.
        os->codecpar->codec_tag = 0;
        os->time_base = st->time_base;
        size_t size = 0;
        // Rotation lives in side data and not in the codec parameters; it has to be in place
        // before the header is written.
        if (const uint8_t* m = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, &size))
            if (uint8_t* d = av_stream_new_side_data(os, AV_PKT_DATA_DISPLAYMATRIX, size)) memcpy(d, m, size);
        map[i] = os->index;
        if (kind == AVMEDIA_TYPE_VIDEO && videoIndex < 0) videoIndex = static_cast<int>(i);
    }
    if (out.ctx->nb_streams == 0) return copyFailed(error, "Nothing in " + source + " can be copied into that file type");
    int rc = avio_open(&out.ctx->pb, out.temporary.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) return copyFailed(error, "Cannot write " + destination + ": " + ff::errorText(rc));
    AVDictionary* opts = nullptr;
    if (fastStart) av_dict_set(&opts, "movflags", "+faststart", 0);
    rc = avformat_write_header(out.ctx, &opts);
    av_dict_free(&opts);
    if (rc < 0) return copyFailed(error, "Cannot start the output file: " + ff::errorText(rc));

    // Start at the key frame before the range (the video's, when there is one).
    int seekStream = videoIndex >= 0 ? videoIndex : -1;
    // Stream -1 makes FFmpeg choose the stream itself, and the time is then counted in
    // AV_TIME_BASE units.
    AVRational seekBase = seekStream >= 0 ? in->streams[seekStream]->time_base : AVRational{1, AV_TIME_BASE};
    av_seek_frame(in.get(), seekStream, ff::ticksFromTime(range.start, seekBase), AVSEEK_FLAG_BACKWARD);
    double startSeconds = range.start.seconds(), endSeconds = range.end().seconds();
    double origin = -1;  // the first copied video packet's time becomes 0
    std::vector<int64_t> lastDts(out.ctx->nb_streams, AV_NOPTS_VALUE);
    ff::PacketPtr pkt = ff::makePacket();
    while (av_read_frame(in.get(), pkt.get()) >= 0) {
        if (cancelled.load()) return copyFailed(error, "Cancelled");
        int si = pkt->stream_index;
        if (map[si] < 0 || pkt->pts == AV_NOPTS_VALUE) { av_packet_unref(pkt.get()); continue; }
        AVStream* st = in->streams[si];
        double pts = pkt->pts * av_q2d(st->time_base);
        bool isVideo = si == videoIndex;
        // With video present, sound past the end is only skipped, as pictures may still follow;
        // the main video stream, or any packet when there is no video, ends the loop.
        if (pts >= endSeconds) {
            av_packet_unref(pkt.get());
            if (videoIndex < 0 || isVideo) break;
            continue;
        }
        if (origin < 0) {
            if (videoIndex >= 0 && !isVideo) { av_packet_unref(pkt.get()); continue; }
            // Pictures cannot be decoded without their key frame, so the copy may begin early: for
            // a range from 5.0 with a key frame at 4.0, the origin is 4.0. If the first picture is
            // at 5.2, the origin stays 5.0 and the picture lands at 0.2. Sound alone starts at the
            // range itself.
            origin = videoIndex >= 0 ? std::min(pts, startSeconds) : startSeconds;
        }
        if (!isVideo && pts < origin) { av_packet_unref(pkt.get()); continue; }
        // The same origin expressed in this stream's ticks, so that all streams move by the same
        // time and stay in sync. With origin 4.0 and a time base of 1/600 the shift is 2400, and a
        // pts of 3000 becomes 600.
        int64_t shift = av_rescale_q(static_cast<int64_t>(origin * 1e6), AVRational{1, 1000000}, st->time_base);
        pkt->pts -= shift;
        if (pkt->dts != AV_NOPTS_VALUE) pkt->dts -= shift;
        AVStream* os = out.ctx->streams[map[si]];
        // Needed because writing the header may have changed the output stream's time base.
        av_packet_rescale_ts(pkt.get(), st->time_base, os->time_base);
        pkt->stream_index = map[si];
        pkt->pos = -1;
        // The muxer needs rising decoding times, and rescaling can fold two onto one tick: a
        // second 100 becomes 101.
        if (pkt->dts != AV_NOPTS_VALUE && lastDts[map[si]] != AV_NOPTS_VALUE && pkt->dts <= lastDts[map[si]])
            pkt->dts = lastDts[map[si]] + 1;
        lastDts[map[si]] = pkt->dts;
        rc = av_interleaved_write_frame(out.ctx, pkt.get());
        if (rc < 0) return copyFailed(error, "Writing the copy failed: " + ff::errorText(rc));
        // Skipped for an empty range, which would divide by zero. Packets from before the start
        // are clamped to 0.
        if (progress && endSeconds > startSeconds) progress(std::clamp((pts - startSeconds) / (endSeconds - startSeconds), 0.0, 1.0));
    }
    if (origin < 0) return copyFailed(error, "Nothing of " + source + " lies in the time range");
    rc = av_write_trailer(out.ctx);
    if (rc < 0) return copyFailed(error, "Completing the copy failed: " + ff::errorText(rc));
    avio_closep(&out.ctx->pb);
    std::error_code ec;
    // Checked again because rename() would replace a file that appeared during the copy.
    if (std::filesystem::exists(destination)) return copyFailed(error, "A file already exists at " + destination);
    std::filesystem::rename(out.temporary, destination, ec);
    if (ec) return copyFailed(error, "Cannot move the copy into place: " + ec.message());
    out.keep = true;
    return true;
}

}  // namespace media
