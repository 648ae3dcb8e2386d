#pragma once
// The app's audio session: its category, whether it is active, and the
// output volume the volume keys move. Linux has no such arbiter, so the
// session only keeps and records what the app asked for (tests read the
// history).
//
// The output volume goes from 0 to 1 in sixteenths and starts at a half.
// Each step posts kAudioSessionOutputVolumeDidChange from the default
// centre on the calling thread (the host calls from the main thread); a
// press at either end changes nothing and posts nothing.

#include <mutex>
#include <string>
#include <vector>

namespace media {

enum class AudioSessionCategory { Ambient, SoloAmbient, Playback, Record, PlayAndRecord };

class AudioSession {
public:
    static AudioSession& sharedInstance();

    bool setCategory(AudioSessionCategory category);
    AudioSessionCategory category() const;
    bool setActive(bool active);
    bool isActive() const;

    static constexpr int kOutputVolumeSteps = 16;
    double outputVolume() const;
    // One step up (direction > 0) or down (< 0); false at the limit.
    bool stepOutputVolume(int direction);

    // "category PlayAndRecord", "active 1", ... in the order asked.
    std::vector<std::string> history() const;
    // Tests: back to SoloAmbient, inactive, volume a half, no history.
    void reset();

private:
    AudioSession() = default;
    mutable std::mutex mutex_;
    AudioSessionCategory category_ = AudioSessionCategory::SoloAmbient;
    bool active_ = false;
    int volumeStep_ = kOutputVolumeSteps / 2;
    std::vector<std::string> history_;
};

}  // namespace media
