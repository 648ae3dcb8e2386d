#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace media {

struct AudioMixer::Track {
    std::shared_ptr<AssetTrack> track;
    const TrackSegment* segment = nullptr;  // the one the reader is positioned in
    int64_t readerNext = -1;                // output frame the reader continues at
    std::string path;
    int stream = -1;
    std::unique_ptr<AudioSampleReader> reader;
    std::unique_ptr<TempoStretcher> stretcher;  // a pitch-keeping segment's
};

AudioMixer::AudioMixer(AssetPtr asset, AudioMixPtr mix, AudioFormat format)
    : asset_(std::move(asset)), mix_(std::move(mix)), format_(format) {
    for (const auto& t : asset_->tracksWithMediaType(MediaType::Audio)) {
        auto track = std::make_unique<Track>();
        track->track = t;
        tracks_.push_back(std::move(track));
    }
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::seek(const Time& t) {
    position_ = static_cast<int64_t>(std::llround(t.seconds() * format_.sampleRate));
    for (auto& tr : tracks_) tr->readerNext = -1;
}

static int64_t frameOf(const Time& t, int rate) { return static_cast<int64_t>(std::llround(t.seconds() * rate)); }

bool AudioMixer::read(float* out, int frames, std::string* error) {
    const int ch = format_.channels;
    std::fill(out, out + static_cast<size_t>(frames) * ch, 0.f);
    for (auto& tr : tracks_)
        if (!mixTrack(*tr, out, frames, error)) return false;
    for (size_t i = 0; i < static_cast<size_t>(frames) * ch; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    position_ += frames;
    return true;
}

bool AudioMixer::mixTrack(Track& tr, float* out, int frames, std::string* error) {
    const int ch = format_.channels;
    const int rate = format_.sampleRate;
    int64_t blockStart = position_, blockEnd = position_ + frames;
    for (const auto& seg : tr.track->segments()) {
        if (seg.isEmpty()) continue;
        int64_t s = frameOf(seg.target.start, rate), e = frameOf(seg.target.end(), rate);
        int64_t from = std::max(s, blockStart), to = std::min(e, blockEnd);
        if (from >= to) continue;
        if (!tr.reader || tr.path != seg.path || tr.stream != seg.streamIndex) {
            tr.reader = AudioSampleReader::open(seg.path, seg.streamIndex, format_, error);
            if (!tr.reader) return false;
            tr.path = seg.path;
            tr.stream = seg.streamIndex;
            tr.readerNext = -1;
        }
        if ((tr.segment != &seg || tr.readerNext != from) && !startSegment(tr, seg, from, error)) return false;
        int n = static_cast<int>(to - from);
        scratch_.assign(static_cast<size_t>(n) * ch, 0.f);
        readTrack(tr, scratch_.data(), n);  // a short source leaves silence
        tr.readerNext = to;
        // Volume, evaluated every 32 frames.
        for (int i = 0; i < n; i += 32) {
            double v = mix_ ? mix_->volumeAt(tr.track->trackID, Time(from + i, rate)) : 1.0;
            int end = std::min(n, i + 32);
            float* dst = out + static_cast<size_t>(from - blockStart + i) * ch;
            const float* src = scratch_.data() + static_cast<size_t>(i) * ch;
            for (int k = 0; k < (end - i) * ch; ++k) dst[k] += static_cast<float>(src[k] * v);
        }
    }
    return true;
}

// Positions the track's reader at output frame `from` of `seg`.
bool AudioMixer::startSegment(Track& tr, const TrackSegment& seg, int64_t from, std::string* error) {
    Time at = seg.sourceTimeAt(Time(from, format_.sampleRate));
    double speed = seg.speed();
    bool stretch = keepsPitch_ && speed > 0 && std::fabs(speed - 1.0) > 1e-6;
    if (!tr.reader->seek(at, stretch ? 1.0 : speed)) {
        if (error) *error = "Cannot seek in the sound of " + seg.path;
        return false;
    }
    tr.stretcher.reset();
    if (stretch) {
        tr.stretcher = TempoStretcher::create(format_, speed, error);
        if (!tr.stretcher) return false;
    }
    tr.segment = &seg;
    return true;
}

int AudioMixer::readTrack(Track& tr, float* out, int frames) {
    if (!tr.stretcher) return tr.reader->read(out, frames);
    AudioSampleReader& reader = *tr.reader;
    return tr.stretcher->read([&reader](float* in, int n) { return reader.read(in, n); }, out, frames);
}

}  // namespace media
