#pragma once
// The app's audio session: its category and whether it is active. Linux
// has no such arbiter, so the session only keeps and records what the app
// asked for (tests read the history).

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

    // "category PlayAndRecord", "active 1", ... in the order asked.
    std::vector<std::string> history() const;
    // Tests: back to SoloAmbient, inactive, no history.
    void reset();

private:
    AudioSession() = default;
    mutable std::mutex mutex_;
    AudioSessionCategory category_ = AudioSessionCategory::SoloAmbient;
    bool active_ = false;
    std::vector<std::string> history_;
};

}  // namespace media
