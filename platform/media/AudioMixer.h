#pragma once
// Renders the sound of an asset (usually a composition) as one stream of
// interleaved float samples: every audio track decoded from its sources,
// sped up or slowed down where its time was scaled, silent in its gaps,
// scaled by the mix's volume and summed. Reads forward in small blocks.
//
// Sped-up or slowed-down sound follows the speed in pitch, as a tape does
// (what the preview players want), unless setKeepsPitch(true) asks for a
// time stretch that keeps the pitch (what exports want).
//
// Tracks that play streams of one file side by side (a movie's sound
// tracks: each segment the same file, start and speed) are read from one
// opening of the file.

#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioMix.h"
#include "platform/media/AudioSampleReader.h"
#include "platform/media/Asset.h"
#include "platform/media/TempoStretcher.h"

namespace media {

class AudioMixer {
public:
    AudioMixer(AssetPtr asset, AudioMixPtr mix, AudioFormat format = {});
    ~AudioMixer();

    bool hasAudio() const { return !tracks_.empty(); }
    const AudioFormat& format() const { return format_; }
    // Set before the first read (or seek again after changing it).
    void setKeepsPitch(bool keeps) { keepsPitch_ = keeps; }
    bool keepsPitch() const { return keepsPitch_; }
    // Starts rendering at asset time t.
    void seek(const Time& t);
    // Fills `frames` sample frames from the current position on and moves on.
    bool read(float* out, int frames, std::string* error = nullptr);

private:
    struct Track;
    bool mixTrack(Track& track, float* out, int frames, std::string* error);
    bool openReader(Track& track, size_t segment, std::string* error);
    bool startSegment(Track& track, const TrackSegment& segment, int64_t from, std::string* error);
    int readTrack(Track& track, size_t member, float* out, int frames);
    void addScaled(int trackID, int64_t from, int frames, float* out);
    AssetPtr asset_;
    AudioMixPtr mix_;
    AudioFormat format_;
    bool keepsPitch_ = false;
    int64_t position_ = 0;  // output sample frames from time 0
    std::vector<std::unique_ptr<Track>> tracks_;
    std::vector<float> scratch_;
};

}  // namespace media
