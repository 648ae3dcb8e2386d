#include "platform/media/AudioSession.h"

namespace media {

namespace {
const char* categoryName(AudioSessionCategory c) {
    switch (c) {
        case AudioSessionCategory::Ambient: return "Ambient";
        case AudioSessionCategory::Playback: return "Playback";
        case AudioSessionCategory::Record: return "Record";
        case AudioSessionCategory::PlayAndRecord: return "PlayAndRecord";
        default: return "SoloAmbient";
    }
}
}  // namespace

AudioSession& AudioSession::sharedInstance() {
    static AudioSession session;
    return session;
}

bool AudioSession::setCategory(AudioSessionCategory category) {
    std::lock_guard lock(mutex_);
    category_ = category;
    history_.push_back(std::string("category ") + categoryName(category));
    return true;
}

AudioSessionCategory AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return category_;
}

bool AudioSession::setActive(bool active) {
    std::lock_guard lock(mutex_);
    active_ = active;
    history_.push_back(active ? "active 1" : "active 0");
    return true;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

std::vector<std::string> AudioSession::history() const {
    std::lock_guard lock(mutex_);
    return history_;
}

void AudioSession::reset() {
    std::lock_guard lock(mutex_);
    category_ = AudioSessionCategory::SoloAmbient;
    active_ = false;
    history_.clear();
}

}  // namespace media
