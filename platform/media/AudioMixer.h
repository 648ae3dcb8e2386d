#pragma once
// Renders the sound of an asset (usually a composition) as one stream of
// interleaved float samples: every audio track decoded from its sources,
// sped up or slowed down where its time was scaled, silent in its gaps,
// scaled by the mix's volume and summed. Reads forward in small blocks.

#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioMix.h"
#include "platform/media/AudioSampleReader.h"
#include "platform/media/Asset.h"

namespace media {

class AudioMixer {
public:
    AudioMixer(AssetPtr asset, AudioMixPtr mix, AudioFormat format = {});
    ~AudioMixer();

    bool hasAudio() const { return !tracks_.empty(); }
    const AudioFormat& format() const { return format_; }
    // Starts rendering at asset time t.
    void seek(const Time& t);
    // Fills `frames` sample frames from the current position on and moves on.
    bool read(float* out, int frames, std::string* error = nullptr);

private:
    struct Track;
    bool mixTrack(Track& track, float* out, int frames, std::string* error);
    AssetPtr asset_;
    AudioMixPtr mix_;
    AudioFormat format_;
    int64_t position_ = 0;  // output sample frames from time 0
    std::vector<std::unique_ptr<Track>> tracks_;
    std::vector<float> scratch_;
};

}  // namespace media
