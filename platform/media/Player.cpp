/*
 * Runs playback from one timer set for the next moment at which a frame, an observer or the end is
 * due. When it fires, the item's clock moves to exactly that moment, the frame is shown, due
 * observers run, and then playback ends or the next moment is scheduled. Changes of rate, item or
 * position go through reschedule(), which also restarts the sound. Every scheduling bumps epoch_,
 * so a timer or observer loop holding an older value stops. While an audio channel exists, rate_,
 * volume_ and muted_ are written under its lock, because the audio thread reads them.
 */
#include "platform/media/Player.h"

#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/RunLoop.h"

namespace media {

using foundation::RunLoop;

// The item is attached only once a shared_ptr owns the player: replaceCurrentItem() uses
// weak_from_this(), which is still empty inside the constructor.
std::shared_ptr<Player> Player::create(PlayerItemPtr item) {
    std::shared_ptr<Player> player(new Player());
    if (item) player->replaceCurrentItem(std::move(item));
    return player;
}

Player::~Player() {
    if (timer_) timer_->invalidate();
    audio_.reset();  // stops the audio thread before the item goes
    if (item_) item_->setPlayRate(0);
}

void Player::replaceCurrentItem(PlayerItemPtr item) {
    // Setting the same item again leaves playback undisturbed. For another item, rate_ and the
    // observers are kept, so a player already set to play starts the new one once it is ready.
    if (item == item_) return;
    if (timer_) timer_->invalidate();
    audio_.reset();
    if (item_) {
        item_->setPlayRate(0);
        item_->player_.reset();
    }
    item_ = std::move(item);
    atEnd_ = false;
    if (item_) {
        item_->player_ = weak_from_this();
        // Runs on the audio thread while the channel lives, and the channel
        // is dropped before the player or its item goes. No strong
        // reference here: the last one let go on the audio thread would
        // destroy the player there, inside the output's lock.
        audio_ = SharedAudioOutput::shared().addSource([this, item = item_.get()](float* out, int frames) {
            item->renderAudio(out, frames, rate_, effectiveVolume());
        });
    }
    reschedule();
}

bool Player::hasAudioDevice() const { return audio_ && !audio_->isNullSink(); }

void Player::setVolume(float volume) {
    auto apply = [&] { volume_ = std::clamp(volume, 0.f, 1.f); };
    if (audio_) audio_->withSourceLocked(apply);
    else apply();
}

void Player::setMuted(bool muted) {
    if (audio_) audio_->withSourceLocked([&] { muted_ = muted; });
    else muted_ = muted;
}

void Player::setRate(double rate) {
    // The negated test also turns NaN into 0, which a plain rate <= 0 would let through.
    if (!(rate > 0)) rate = 0;
    if (rate == rate_) return;
    if (audio_) audio_->withSourceLocked([&] { rate_ = rate; });
    else rate_ = rate;
    reschedule();
    // After the end a new rate does not start time again, since atEnd_ stays set, but periodic
    // observers still hear of the change.
    if (item_ && item_->status() == PlayerItemStatus::ReadyToPlay) firePeriodic(currentTime());
}

Time Player::currentTime() const { return item_ ? item_->currentTime() : Time::invalid(); }

void Player::seekToTime(const Time& t, std::function<void(bool)> completion) {
    if (!item_) {
        if (completion) foundation::dispatchMain([completion] { completion(false); });
        return;
    }
    item_->seekToTime(t, std::move(completion));
}

Player::ObserverId Player::addPeriodicTimeObserver(const Time& interval, std::function<void(const Time&)> handler) {
    ObserverId id = nextObserverId_++;
    // A useless interval still gets an id, but its handler is not stored. nextMultiple() divides
    // by the interval, so zero must not get in.
    if (interval.isNumeric() && interval > Time::zero()) periodic_[id] = {interval, std::move(handler)};
    scheduleTimer();
    return id;
}

Player::ObserverId Player::addBoundaryTimeObserver(std::vector<Time> times, std::function<void()> handler) {
    ObserverId id = nextObserverId_++;
    std::erase_if(times, [](const Time& t) { return !t.isNumeric(); });
    boundary_[id] = {std::move(times), std::move(handler)};
    scheduleTimer();
    return id;
}

// The timer is left as it is. If it was set for the removed observer, fireAt() finds nothing due
// for it and schedules the next event. As epoch_ does not change, a handler may remove observers
// without cutting short the loop that called it.
void Player::removeTimeObserver(ObserverId id) {
    periodic_.erase(id);
    boundary_.erase(id);
}

void Player::itemSeekStarted() {
    atEnd_ = false;
    reschedule();
}

void Player::itemSettled() {
    // Moving the forward end time also arrives here. If playback ended at 5 s and the end is now 8
    // s, time may run again.
    if (item_ && item_->currentTime() < item_->endTime()) atEnd_ = false;
    reschedule();
    if (item_ && item_->status() == PlayerItemStatus::ReadyToPlay && !item_->isSeeking()) firePeriodic(currentTime());
}

// rate_ is only what was asked for; this tells whether item time really moves.
bool Player::playing() const {
    return item_ && rate_ > 0 && !atEnd_ && item_->status() == PlayerItemStatus::ReadyToPlay && !item_->isSeeking();
}

void Player::restartAudio() {
    if (!audio_) return;
    bool on = playing();
    // The mixer is repositioned under the lock because renderAudio() reads it on the audio thread.
    audio_->withSourceLocked([&] { if (on) item_->seekAudio(item_->currentTime(), audio_->format()); });
    audio_->setPaused(!on);
}

// Gives the first multiple strictly after `after`. With an interval of 0.5 s and 1.2 s, the
// quotient 2.4 floors to 2, giving 3 x 0.5 = 1.5 s; from 1.5 s it gives 2 s. The loop steps on if
// rounding left the result too early.
Time Player::nextMultiple(const Time& interval, const Time& after) {
    double k = std::floor(after.seconds() / interval.seconds() + 1e-9);
    Time next = interval.multipliedByRatio(static_cast<int64_t>(k) + 1, 1);
    while (next <= after) next = next + interval;
    return next;
}

Time Player::frameAfter(const Time& t) const {
    Time next = item_ ? item_->nextFrameTime(t) : Time::positiveInfinity();
    return next.isNumeric() ? next : nextMultiple(Time(1, 60), t);
}

// An observer asking for every 1/600 s, last called at 1 s in a 30 fps movie, has its next
// multiple at about 1.0017 s but the next frame at 1.0333 s, so it is due at 1.0333 s.
Time Player::periodicDue(const Periodic& p, const Time& from) const {
    Time due = nextMultiple(p.interval, from);
    // Once a frame: not before the frame after the last call (a seek back
    // makes the last call's time meaningless).
    if (p.last.isNumeric() && p.last <= from) due = Time::max(due, frameAfter(p.last));
    return due;
}

void Player::reschedule() {
    ++epoch_;
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!item_) return;
    bool on = playing();
    // Goes before the sound and the timer: it fixes the position reached at the old rate, from
    // which both then start.
    item_->setPlayRate(on ? rate_ : 0);
    restartAudio();
    scheduleTimer();
}

void Player::scheduleTimer() {
    ++epoch_;
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!playing()) return;
    Time now = item_->currentTime();
    Time end = item_->endTime();
    if (now >= end) {
        // Started at the very end: it ends at once.
        uint64_t epoch = epoch_;
        std::weak_ptr<Player> weak = weak_from_this();
        timer_ = RunLoop::main().after(0, [weak, epoch, end] { if (auto self = weak.lock()) self->fireAt(end, epoch); });
        return;
    }
    Time next = Time::min(end, item_->nextFrameTime(now));
    for (const auto& [id, p] : periodic_) next = Time::min(next, periodicDue(p, now));
    for (const auto& [id, b] : boundary_)
        for (const Time& t : b.times)
            if (t > now) next = Time::min(next, t);
    // Item time becomes clock time: an event 1 s ahead at rate 2 is due in 0.5 s. playing() has
    // already ruled out a zero rate.
    double delay = std::max(0.0, (next - now).seconds() / rate_);
    uint64_t epoch = epoch_;
    std::weak_ptr<Player> weak = weak_from_this();
    timer_ = RunLoop::main().after(delay, [weak, epoch, next] { if (auto self = weak.lock()) self->fireAt(next, epoch); });
}

void Player::fireAt(const Time& t, uint64_t epoch) {
    if (epoch != epoch_ || !item_) return;
    auto self = shared_from_this();
    // position_ is still the time of the last event or change, so prev to t is exactly the stretch
    // not yet reported to observers.
    Time prev = item_->position_;
    item_->advanceAnchorTo(t);
    // The frame first, so observers see the picture of their time. On the
    // real clock a late frame is skipped, and the last one is waited for
    // only briefly (the main thread also takes input and draws).
    const bool atEnd = t >= item_->endTime();
    const bool shown = item_->showFrameAt(t, RunLoop::main().usesVirtualClock() || atEnd);
    // Frame taps run inside showFrameAt() and may seek or pause, which voids this event.
    if (epoch != epoch_) return;
    std::vector<ObserverId> ids;
    for (const auto& [id, b] : boundary_) ids.push_back(id);
    // Handlers may add or remove observers, so the loop walks copied ids and looks each one up
    // again. The handler is copied too, so it survives removing its own observer.
    for (ObserverId id : ids) {
        auto it = boundary_.find(id);
        if (it == boundary_.end()) continue;
        bool crossed = false;
        // With prev 1 s and t 1.04 s, a boundary at 1.04 s runs and one at 1 s does not, so no
        // time is reported twice.
        for (const Time& b : it->second.times) crossed = crossed || (b > prev && b <= t);
        if (!crossed) continue;
        auto handler = it->second.handler;
        if (handler) handler();
        if (epoch != epoch_) return;
    }
    ids.clear();
    for (const auto& [id, p] : periodic_) ids.push_back(id);
    for (ObserverId id : ids) {
        auto it = periodic_.find(id);
        if (it == periodic_.end() || periodicDue(it->second, prev) > t) continue;
        it->second.last = t;
        auto handler = it->second.handler;
        if (handler) handler(t);
        if (epoch != epoch_) return;
    }
    if (atEnd && !shown && !RunLoop::main().usesVirtualClock())
        return awaitLastFrame(t, epoch, RunLoop::main().now() + 20);
    if (atEnd) return reachEnd();
    scheduleTimer();  // the sound plays on untouched
}

// Looks every 0.02 s without blocking. The epoch stays the same between tries, so a seek, a pause
// or a new item ends the wait.
void Player::awaitLastFrame(const Time& end, uint64_t epoch, double deadline) {
    if (epoch != epoch_ || !item_) return;
    if (item_->showFrameAt(end, false) || RunLoop::main().now() >= deadline) return reachEnd();
    std::weak_ptr<Player> weak = weak_from_this();
    timer_ = RunLoop::main().after(0.02, [weak, end, epoch, deadline] {
        if (auto self = weak.lock()) self->awaitLastFrame(end, epoch, deadline);
    });
}

void Player::reachEnd() {
    // Set before reschedule(), so that playing() is false there and both clock and sound stop.
    // Observers are told afterwards and may seek or play again at once.
    atEnd_ = true;
    if (actionAtItemEnd == ActionAtItemEnd::Pause) {
        if (audio_) audio_->withSourceLocked([&] { rate_ = 0; });
        else rate_ = 0;
    }
    reschedule();
    auto self = shared_from_this();  // observers may let go of the player
    auto item = item_;
    foundation::NotificationCenter::defaultCenter().post(foundation::notifications::kPlayerItemDidPlayToEndTime, {},
                                                          item.get());
    if (onItemEnd) onItemEnd();
}

// Calls each periodic observer whether or not a multiple of its interval is due. Recording `last`
// keeps the next regular call at least a frame away.
void Player::firePeriodic(const Time& t) {
    auto self = shared_from_this();
    std::vector<ObserverId> ids;
    for (const auto& [id, p] : periodic_) ids.push_back(id);
    uint64_t epoch = epoch_;
    for (ObserverId id : ids) {
        auto it = periodic_.find(id);
        if (it == periodic_.end()) continue;
        it->second.last = t;
        auto handler = it->second.handler;
        if (handler) handler(t);
        if (epoch != epoch_) return;
    }
}

}  // namespace media
