#pragma once
// Plays one PlayerItem at any positive rate on the main run loop's clock
// (RunLoop::main().now()), so tests on the virtual clock move playback
// with advance(). Sound goes to the audio device when there is one; the
// picture is the item's current frame, shown through a PlayerLayer.
//
// Sound goes through the process's shared output (SharedAudioOutput):
// every player adds its sound there, so many players at once hold one
// device. Volume and mute are the player's own.
//
// Observers run on the main thread:
// - periodic observers at the multiples of their interval on the item's
//   timeline while playing, at most once per frame shown (an observer
//   asked for every 1/600 s runs once a frame, with the time of that
//   frame), and whenever time jumps (a seek lands) or playback starts or
//   stops; items without a picture count sixty frames a second;
// - boundary observers when playback passes one of their times (reaching
//   t from before it; landing on t by a seek does not count);
// - at the end (the forward end time, else the duration): the
//   notification foundation::notifications::kPlayerItemDidPlayToEndTime
//   from the default centre with the item as sender, then onItemEnd. With
//   ActionAtItemEnd::Pause the rate drops to 0; with None the rate stays
//   and time stays at the end until a seek.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/media/PlayerItem.h"
#include "platform/media/SharedAudioOutput.h"

namespace foundation { class Timer; }

namespace media {

enum class ActionAtItemEnd { Pause, None };

class Player : public std::enable_shared_from_this<Player> {
public:
    static std::shared_ptr<Player> create(PlayerItemPtr item = nullptr);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void replaceCurrentItem(PlayerItemPtr item);
    PlayerItemPtr currentItem() const { return item_; }

    void play() { setRate(1); }
    void pause() { setRate(0); }
    // 0 pauses; any positive rate plays that much faster (negative: 0).
    void setRate(double rate);
    double rate() const { return rate_; }
    void setVolume(float volume);
    float volume() const { return volume_; }
    // A muted player is silent whatever its volume.
    void setMuted(bool muted);
    bool isMuted() const { return muted_; }
    ActionAtItemEnd actionAtItemEnd = ActionAtItemEnd::Pause;

    Time currentTime() const;
    // Exact seek of the current item (see PlayerItem::seekToTime).
    void seekToTime(const Time& t, std::function<void(bool finished)> completion = {});

    using ObserverId = uint64_t;
    ObserverId addPeriodicTimeObserver(const Time& interval, std::function<void(const Time&)> handler);
    ObserverId addBoundaryTimeObserver(std::vector<Time> times, std::function<void()> handler);
    void removeTimeObserver(ObserverId id);

    // Called on the main thread after the end notification.
    std::function<void()> onItemEnd;

    // The frame on show (null without one).
    graphics::ImagePtr currentFrame() const { return item_ ? item_->currentFrame() : nullptr; }
    // False when sound goes to the null sink.
    bool hasAudioDevice() const;

private:
    friend class PlayerItem;
    Player() = default;
    struct Periodic {
        Time interval;
        std::function<void(const Time&)> handler;
        Time last = Time::invalid();  // item time of the last call
    };
    struct Boundary { std::vector<Time> times; std::function<void()> handler; };

    void itemSettled();          // the item became ready or a seek landed
    void itemSeekStarted();
    // Brings the item's clock and the sound in line with the state, then
    // schedules the next event.
    void reschedule();
    // Schedules the next event (frame, observer or end) only.
    void scheduleTimer();
    void fireAt(const Time& t, uint64_t epoch);
    void reachEnd();
    // The end reached on the real clock before its last frame was composed:
    // shows it once it is there (or gives up at `deadline`), then ends,
    // without holding the main thread meanwhile.
    void awaitLastFrame(const Time& end, uint64_t epoch, double deadline);
    void firePeriodic(const Time& t);
    bool playing() const;
    void restartAudio();
    static Time nextMultiple(const Time& interval, const Time& after);
    // The first frame start after `t` (sixty a second without a picture).
    Time frameAfter(const Time& t) const;
    // When observer `p` runs next after item time `from`.
    Time periodicDue(const Periodic& p, const Time& from) const;
    float effectiveVolume() const { return muted_ ? 0.f : volume_; }

    PlayerItemPtr item_;
    double rate_ = 0;
    float volume_ = 1;
    bool muted_ = false;
    uint64_t epoch_ = 0;  // bumped by every change that voids the scheduled event
    bool atEnd_ = false;
    std::shared_ptr<foundation::Timer> timer_;
    std::map<ObserverId, Periodic> periodic_;
    std::map<ObserverId, Boundary> boundary_;
    ObserverId nextObserverId_ = 1;
    std::unique_ptr<SharedAudioOutput::Channel> audio_;
};

using PlayerPtr = std::shared_ptr<Player>;

}  // namespace media
