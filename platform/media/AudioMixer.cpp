/*
 * Mixes the sound tracks of an asset into blocks of interleaved floats. The constructor groups
 * tracks that play different streams of one file in step, so that one reader serves them all.
 * read() clears the block, lets mixTrack() add the groups one after another and moves position_
 * on. mixTrack() goes through the segments that touch the block, opens and positions the reader
 * where needed, and passes the samples through scratch_ to addScaled(). seek() only moves
 * position_; the readers follow at the next read.
 */
#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace media {

// One or more sound tracks read side by side from one reader; the first
// one's segments lead.
struct AudioMixer::Track {
    // Members have equally many segments, as sideBySide() demands, so one segment index is valid
    // for all of them.
    std::vector<std::shared_ptr<AssetTrack>> members;
    // Points into the first member's own segment list, so those segments must not be replaced
    // while the mixer is in use.
    const TrackSegment* segment = nullptr;  // the one the reader is positioned in
    // -1 matches no frame from zero on and so forces a new positioning.
    int64_t readerNext = -1;                // output frame the reader continues at
    std::string path;
    std::vector<int> streams;
    std::unique_ptr<AudioSampleReader> reader;
    std::vector<std::unique_ptr<TempoStretcher>> stretchers;  // a pitch-keeping segment's, one a member
};

namespace {

// Whether `b` plays, segment for segment, another stream of the same file
// from the same place at the same speed as `a`.
bool sideBySide(const AssetTrack& a, const AssetTrack& b) {
    // Target ends are not compared for segments with media: streams of one file may differ in
    // length, and mixTrack() allows for that. Gaps have no source to compare, so their targets
    // must be equal.
    const auto &sa = a.segments(), &sb = b.segments();
    if (sa.size() != sb.size()) return false;
    for (size_t i = 0; i < sa.size(); ++i) {
        if (sa[i].path != sb[i].path) return false;
        if (sa[i].isEmpty()) {
            if (sa[i].target != sb[i].target) return false;
            continue;
        }
        if (sa[i].streamIndex == sb[i].streamIndex || sa[i].source.start != sb[i].source.start ||
            sa[i].target.start != sb[i].target.start || std::fabs(sa[i].speed() - sb[i].speed()) > 1e-9)
            return false;
    }
    return true;
}

// Rounds to the nearest frame: 1.00001 s at 48000 Hz is frame 48000. A segment's end and the next
// one's start at the same time give the same frame, so no gap or overlap arises between them.
int64_t frameOf(const Time& t, int rate) { return static_cast<int64_t>(std::llround(t.seconds() * rate)); }

}  // namespace

AudioMixer::AudioMixer(AssetPtr asset, AudioMixPtr mix, AudioFormat format)
    : asset_(std::move(asset)), mix_(std::move(mix)), format_(format) {
    for (const auto& t : asset_->tracksWithMediaType(MediaType::Audio)) {
        auto group = std::find_if(tracks_.begin(), tracks_.end(),
                                  [&](const auto& tr) { return sideBySide(*tr->members.front(), *t); });
        if (group != tracks_.end()) {
            (*group)->members.push_back(t);
            continue;
        }
        auto track = std::make_unique<Track>();
        track->members.push_back(t);
        tracks_.push_back(std::move(track));
    }
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::seek(const Time& t) {
    position_ = static_cast<int64_t>(std::llround(t.seconds() * format_.sampleRate));
    for (auto& tr : tracks_) tr->readerNext = -1;
}

bool AudioMixer::read(float* out, int frames, std::string* error) {
    const int ch = format_.channels;
    std::fill(out, out + static_cast<size_t>(frames) * ch, 0.f);
    for (auto& tr : tracks_)
        if (!mixTrack(*tr, out, frames, error)) return false;
    // Limited only once all tracks are added: 0.7 + 0.6 gives 1.3 and becomes 1, while 0.7 + 0.6 -
    // 0.5 stays 0.8. Limiting after each track would change such sums.
    for (size_t i = 0; i < static_cast<size_t>(frames) * ch; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    position_ += frames;
    return true;
}

bool AudioMixer::mixTrack(Track& tr, float* out, int frames, std::string* error) {
    const int ch = format_.channels;
    const int rate = format_.sampleRate;
    int64_t blockStart = position_, blockEnd = position_ + frames;
    const auto& lead = tr.members.front()->segments();
    for (size_t i = 0; i < lead.size(); ++i) {
        const TrackSegment& seg = lead[i];
        if (seg.isEmpty()) continue;
        int64_t end = 0;  // where the longest member's segment ends
        // Going by the first member alone would cut off a longer one.
        for (const auto& member : tr.members) end = std::max(end, frameOf(member->segments()[i].target.end(), rate));
        int64_t from = std::max(frameOf(seg.target.start, rate), blockStart), to = std::min(end, blockEnd);
        if (from >= to) continue;
        if (!openReader(tr, i, error)) return false;
        // A block that continues where the last one ended in the same segment goes on without a
        // seek. Seeking for every block would throw away the state of the reader and the
        // stretchers.
        if ((tr.segment != &seg || tr.readerNext != from) && !startSegment(tr, seg, from, error)) return false;
        for (size_t k = 0; k < tr.members.size(); ++k) {
            // A member that ends earlier gets fewer frames, or none, while the others go on.
            int64_t memberTo = std::min(to, frameOf(tr.members[k]->segments()[i].target.end(), rate));
            if (memberTo <= from) continue;
            int n = static_cast<int>(memberTo - from);
            scratch_.assign(static_cast<size_t>(n) * ch, 0.f);
            readTrack(tr, k, scratch_.data(), n);  // a short source leaves silence
            // The offset places the sound inside the block: with a block from frame 1000 and a
            // segment from 1500, it is added from the block's frame 500.
            addScaled(tr.members[k]->trackID, from, n, out + static_cast<size_t>(from - blockStart) * ch);
        }
        tr.readerNext = to;
    }
    return true;
}

// Adds `frames` of the scratch samples to `out`, at the mix's volume
// (evaluated every 32 frames) for the track.
void AudioMixer::addScaled(int trackID, int64_t from, int frames, float* out) {
    const int ch = format_.channels;
    for (int i = 0; i < frames; i += 32) {
        // The time is on the asset's timeline, not the source's, so volume ramps keep their place
        // whatever the segment's speed. At 48000 Hz the volume changes in steps of about 0.67 ms.
        double v = mix_ ? mix_->volumeAt(trackID, Time(from + i, format_.sampleRate)) : 1.0;
        int end = std::min(frames, i + 32);
        float* dst = out + static_cast<size_t>(i) * ch;
        const float* src = scratch_.data() + static_cast<size_t>(i) * ch;
        for (int k = 0; k < (end - i) * ch; ++k) dst[k] += static_cast<float>(src[k] * v);
    }
}

// One reader for the streams the members play in segment `index`.
bool AudioMixer::openReader(Track& tr, size_t index, std::string* error) {
    const std::string& path = tr.members.front()->segments()[index].path;
    std::vector<int> streams;
    for (const auto& member : tr.members) streams.push_back(member->segments()[index].streamIndex);
    // Segments cut from the same streams of one file share the open reader; only a change of path
    // or streams opens another.
    if (tr.reader && tr.path == path && tr.streams == streams) return true;
    tr.reader = AudioSampleReader::open(path, streams, format_, error);
    if (!tr.reader) return false;
    tr.path = path;
    tr.streams = std::move(streams);
    tr.readerNext = -1;
    return true;
}

// Positions the track's reader at output frame `from` of `seg`.
bool AudioMixer::startSegment(Track& tr, const TrackSegment& seg, int64_t from, std::string* error) {
    Time at = seg.sourceTimeAt(Time(from, format_.sampleRate));
    double speed = seg.speed();
    // With pitch kept, the reader runs at speed 1 and the stretchers change the tempo; otherwise
    // the reader itself is given the speed. A speed within a millionth of 1 needs no stretching.
    bool stretch = keepsPitch_ && speed > 0 && std::fabs(speed - 1.0) > 1e-6;
    if (!tr.reader->seek(at, stretch ? 1.0 : speed)) {
        if (error) *error = "Cannot seek in the sound of " + seg.path;
        return false;
    }
    // Stretchers from the previous position must go, as they belong to other sound. An empty list
    // also tells readTrack() to read directly.
    tr.stretchers.clear();
    if (stretch) {
        for (size_t k = 0; k < tr.members.size(); ++k) {
            tr.stretchers.push_back(TempoStretcher::create(format_, speed, error));
            if (!tr.stretchers.back()) return false;
        }
    }
    tr.segment = &seg;
    return true;
}

// `member` selects both the stream, in the order openReader() listed them, and the stretcher. A
// stretcher fetches its input through the callback, in amounts that need not equal `frames`.
int AudioMixer::readTrack(Track& tr, size_t member, float* out, int frames) {
    AudioSampleReader& reader = *tr.reader;
    if (tr.stretchers.empty()) return reader.read(member, out, frames);
    return tr.stretchers[member]->read([&reader, member](float* in, int n) { return reader.read(member, in, n); },
                                       out, frames);
}

}  // namespace media
