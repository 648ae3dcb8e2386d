/*
 * Keeps the requested category, active flag and volume step of one process-wide object behind a
 * single mutex, and logs category and activation requests as text. The setters only store and
 * record what was asked. Volume steps are not logged; one that changes the value is announced
 * through the default notification centre once the mutex is released.
 */
#include "platform/media/AudioSession.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"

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

double AudioSession::outputVolume() const {
    std::lock_guard lock(mutex_);
    // Dividing as double keeps the fraction: step 8 of 16 gives 0.5, step 9 gives 0.5625.
    return double(volumeStep_) / kOutputVolumeSteps;
}

bool AudioSession::stepOutputVolume(int direction) {
    double volume = 0;
    {
        // The lock ends with this block, before the post: an observer that calls outputVolume()
        // from its handler would otherwise lock the same non-recursive mutex twice on one thread.
        std::lock_guard lock(mutex_);
        int step = volumeStep_ + (direction > 0 ? 1 : direction < 0 ? -1 : 0);
        // From step 16 a press up gives 17 and is refused; direction 0 leaves the step as it was
        // and is refused too.
        if (step < 0 || step > kOutputVolumeSteps || step == volumeStep_) return false;
        volumeStep_ = step;
        volume = double(step) / kOutputVolumeSteps;
    }
    foundation::UserInfo info;
    info[std::string(foundation::notifications::kAudioSessionOutputVolumeKey)] = volume;
    foundation::NotificationCenter::defaultCenter().post(foundation::notifications::kAudioSessionOutputVolumeDidChange,
                                                         std::move(info), this);
    return true;
}

std::vector<std::string> AudioSession::history() const {
    std::lock_guard lock(mutex_);
    return history_;
}

void AudioSession::reset() {
    std::lock_guard lock(mutex_);
    category_ = AudioSessionCategory::SoloAmbient;
    active_ = false;
    volumeStep_ = kOutputVolumeSteps / 2;
    history_.clear();
}

}  // namespace media
