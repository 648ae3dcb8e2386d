/*
 * Looks up the volume of a track at a given time for whoever mixes the sound. An AudioMix searches
 * its parameters by track ID, and the entry found reads the value from its ramps.
 */
#pragma once
// Volume per audio track over time for playing or exporting an asset.
// Tracks without parameters play at full volume.

#include <memory>
#include <vector>

#include "platform/media/RampedValue.h"

namespace media {

struct AudioMixInputParameters {
    int trackID = 0;

    static std::shared_ptr<AudioMixInputParameters> create(int trackID) {
        auto p = std::make_shared<AudioMixInputParameters>();
        p->trackID = trackID;
        return p;
    }
    void setVolume(double volume, const Time& at) { volume_.setValue(volume, at); }
    void setVolumeRamp(double from, double to, const TimeRange& range) { volume_.setRamp(from, to, range); }
    double volumeAt(const Time& t) const { return volume_.valueAt(t); }

private:
    // The starting value of 1.0 is full volume, the same as for a track that has no entry.
    RampedValue<double> volume_{1.0};
};

struct AudioMix {
    std::vector<std::shared_ptr<AudioMixInputParameters>> inputParameters;

    static std::shared_ptr<AudioMix> create() { return std::make_shared<AudioMix>(); }
    double volumeAt(int trackID, const Time& t) const {
        // The first entry with the ID decides; a second one for the same track has no effect.
        for (const auto& p : inputParameters)
            if (p->trackID == trackID) return p->volumeAt(t);
        return 1.0;
    }
};

using AudioMixPtr = std::shared_ptr<AudioMix>;

}  // namespace media
