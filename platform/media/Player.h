#pragma once
// Plays one PlayerItem at any positive rate on the main run loop's clock
// (RunLoop::main().now()), so tests on the virtual clock move playback
// with advance(). Sound goes to the audio device when there is one; the
// picture is the item's current frame, shown through a PlayerLayer.
//
// Observers run on the main thread:
// - periodic observers at every multiple of their interval on the item's
//   timeline while playing, and whenever time jumps (a seek lands) or
//   playback starts or stops;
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

namespace foundation { class Timer; }

namespace media {

class AudioOutput;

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
    struct Periodic { Time interval; std::function<void(const Time&)> handler; };
    struct Boundary { std::vector<Time> times; std::function<void()> handler; };

    void itemSettled();          // the item became ready or a seek landed
    void itemSeekStarted();
    void reschedule();
    void fireAt(const Time& t, uint64_t epoch);
    void reachEnd();
    void firePeriodic(const Time& t);
    bool playing() const;
    void restartAudio();
    static Time nextMultiple(const Time& interval, const Time& after);

    PlayerItemPtr item_;
    double rate_ = 0;
    float volume_ = 1;
    uint64_t epoch_ = 0;  // bumped by every change that voids the scheduled event
    bool atEnd_ = false;
    std::shared_ptr<foundation::Timer> timer_;
    std::map<ObserverId, Periodic> periodic_;
    std::map<ObserverId, Boundary> boundary_;
    ObserverId nextObserverId_ = 1;
    std::unique_ptr<AudioOutput> audio_;
};

using PlayerPtr = std::shared_ptr<Player>;

}  // namespace media
