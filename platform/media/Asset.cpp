/*
 * Turns the streams FFmpeg finds in a file into tracks, one segment to a track, and answers
 * questions about them. open() passes the streams in file order to trackFromStream(), which
 * returns null for those that cannot serve as a track. The demuxer lives only as long as open();
 * the path and stream index stored in the segment let a reader open the file again. Duration, size
 * and transform are worked out from tracks_ on every call, so nothing has to be kept in step with
 * it.
 */
#include "platform/media/Asset.h"

#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/media/FFmpeg.h"

namespace media {

namespace {

// The matrix holds nine integers in rows of three. The third of a row is skipped, as an affine
// transform has no place for it; the others are 16.16 fixed point, so 65536 becomes 1.0 and -65536
// becomes -1.0.
foundation::AffineTransform transformFromDisplayMatrix(const int32_t* m) {
    auto f16 = [](int32_t v) { return v / 65536.0; };
    foundation::AffineTransform t{f16(m[0]), f16(m[1]), f16(m[3]), f16(m[4]), f16(m[6]), f16(m[7])};
    // Keep exact quarter turns exact.
    for (double* v : {&t.a, &t.b, &t.c, &t.d})
        if (std::fabs(*v - std::round(*v)) < 1e-4) *v = std::round(*v);
    return t;
}

std::shared_ptr<AssetTrack> trackFromStream(const std::string& path, AVStream* st) {
    AVCodecParameters* par = st->codecpar;
    if (par->codec_type != AVMEDIA_TYPE_VIDEO && par->codec_type != AVMEDIA_TYPE_AUDIO) return nullptr;
    // Cover art appears as a video stream; taking it would make a plain sound file report a video
    // track.
    if (st->disposition & AV_DISPOSITION_ATTACHED_PIC) return nullptr;
    auto track = std::make_shared<AssetTrack>();
    // Streams without a positive id are numbered from their index, so stream 0 gets track ID 1.
    track->trackID = st->id > 0 ? st->id : st->index + 1;
    TrackSegment seg;
    seg.path = path;
    seg.streamIndex = st->index;
    int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    // A negative start counts as 0, so that no track begins before the asset's timeline does.
    if (start < 0) start = 0;
    int64_t duration = st->duration;
    // Without a length there is no range to place on the timeline, so the stream is dropped.
    if (duration == AV_NOPTS_VALUE || duration <= 0) return nullptr;
    seg.source = TimeRange(ff::timeFromTicks(start, st->time_base), ff::timeFromTicks(duration, st->time_base));
    // Source and target are equal: a stream that starts at 0.5 s also plays at 0.5 s, at normal
    // speed.
    seg.target = seg.source;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
        track->mediaType = MediaType::Video;
        track->naturalSize = {static_cast<double>(par->width), static_cast<double>(par->height)};
        if (const uint8_t* m = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr))
            track->preferredTransform = transformFromDisplayMatrix(reinterpret_cast<const int32_t*>(m));
        // A zero numerator means that the average rate is unknown. The denominator is tested
        // before dividing, and 0 stands for no known rate.
        AVRational r = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
        track->nominalFrameRate = r.den ? static_cast<float>(av_q2d(r)) : 0.f;
    } else {
        track->mediaType = MediaType::Audio;
        track->sampleRate = par->sample_rate;
        track->channelCount = par->ch_layout.nb_channels;
    }
    track->setSegments({seg});
    return track;
}

}  // namespace

AssetPtr Asset::open(const std::string& path, std::string* error) {
    ff::InputPtr input = ff::openInput(path, error);
    if (!input) return nullptr;
    auto asset = AssetPtr(new Asset());
    asset->path_ = path;
    if (const AVDictionaryEntry* e = av_dict_get(input->metadata, "title", nullptr, 0)) asset->title_ = e->value;
    int soundTracks = 0, ignored = 0;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* stream = input->streams[i];
        // The limit is tested before a track is made, but soundTracks grows only when one was, so
        // an unusable sound stream takes no place among the four.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && soundTracks == kMaxSoundTracks) {
            ++ignored;
            continue;
        }
        auto track = trackFromStream(path, stream);
        if (!track) continue;
        if (track->mediaType == MediaType::Audio) ++soundTracks;
        asset->tracks_.push_back(track);
    }
    if (ignored > 0)
        foundation::logf("Media: %s has %d more sound tracks than the %d a movie plays; they are ignored", path.c_str(),
                         ignored, kMaxSoundTracks);
    if (asset->tracks_.empty()) {
        if (error) *error = "No video or audio track in " + path;
        return nullptr;
    }
    return asset;
}

Time Asset::duration() const {
    Time end = Time::zero();
    // Starting from zero makes an asset without tracks last zero.
    for (const auto& t : tracks_) end = Time::max(end, t->timeRange().end());
    return end;
}

std::vector<std::shared_ptr<AssetTrack>> Asset::tracksWithMediaType(MediaType type) const {
    std::vector<std::shared_ptr<AssetTrack>> out;
    for (const auto& t : tracks_)
        if (t->mediaType == type) out.push_back(t);
    return out;
}

std::shared_ptr<AssetTrack> Asset::trackWithTrackID(int trackID) const {
    for (const auto& t : tracks_)
        if (t->trackID == trackID) return t;
    return nullptr;
}

bool Asset::hasVideoTrack() const { return !tracksWithMediaType(MediaType::Video).empty(); }

foundation::Size Asset::naturalSize() const {
    auto v = tracksWithMediaType(MediaType::Video);
    return v.empty() ? foundation::Size{} : v.front()->naturalSize;
}

foundation::AffineTransform Asset::preferredTransform() const {
    auto v = tracksWithMediaType(MediaType::Video);
    return v.empty() ? foundation::AffineTransform{} : v.front()->preferredTransform;
}

foundation::Size Asset::presentationSize() const {
    // Only the size of the turned rectangle is used, not its offset: 1920 x 1080 under a quarter
    // turn gives 1080 x 1920.
    foundation::Rect r = preferredTransform().apply(foundation::Rect({0, 0}, naturalSize()));
    return r.size;
}

int Asset::orientationForTransform(const foundation::AffineTransform& t) {
    // Only the direction of the turned x axis counts: a = 0, b = 1 gives 90 degrees and code 1. A
    // half turn can come out as 180 or -180, depending on the sign of a zero b, so both are tested
    // below.
    double degrees = std::atan2(t.b, t.a) * 180.0 / M_PI;
    long rounded = std::lround(degrees);
    if (rounded == 90) return 1;
    if (rounded == -90) return 2;
    if (rounded == 180 || rounded == -180) return 3;
    return 4;
}

}  // namespace media
