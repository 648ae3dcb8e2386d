/*
 * Runs posted tasks and timers in order, on the steady clock or on a virtual clock moved by hand.
 * async() and schedule() queue work under mutex_ and signal wake_; drain() takes it out and runs
 * it with the mutex released, so callbacks may post or schedule more. run() and runUntil()
 * alternate draining with short sleeps, while advance() steps virtual time from firing to firing.
 * now() and nextWakeDelay() lock mutex_ themselves, so they are called without it.
 */
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace foundation {

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // lives for the whole process
    return *loop;
}

void RunLoop::bindToCurrentThread() {
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

// Until bindToCurrentThread() has run, every thread counts as the main one, and runOnMainAndWait()
// then runs its task in place.
bool RunLoop::isMainThread() const {
    std::lock_guard lock(mutex_);
    return mainThread_ == std::thread::id{} || mainThread_ == std::this_thread::get_id();
}

void RunLoop::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wake_.notify_all();
}

std::shared_ptr<Timer> RunLoop::after(double seconds, Task task) {
    return schedule(seconds, false, [task = std::move(task)](Timer&) { task(); });
}

std::shared_ptr<Timer> RunLoop::schedule(double interval, bool repeats, std::function<void(Timer&)> fn) {
    std::shared_ptr<Timer> timer(new Timer(std::max(0.0, interval), repeats, std::move(fn)));
    double start = now();
    {
        std::lock_guard lock(mutex_);
        timer->fireTime_ = start + timer->interval_;
        // The sequence number breaks ties, so timers due at the same moment fire in the order they
        // were scheduled.
        timer->seq_ = ++timerSeq_;
        timers_.push_back(timer);
    }
    wake_.notify_all();
    return timer;
}

void RunLoop::runOnMainAndWait(const Task& task) {
    if (isMainThread()) {
        task();
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    async([&] {
        task();
        // Notifying under the lock matters: m and cv live on the waiting thread's stack, and the
        // waiter cannot return and destroy them until this lock is released.
        std::lock_guard lock(m);
        done = true;
        cv.notify_all();
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done; });
}

double RunLoop::now() const {
    std::lock_guard lock(mutex_);
    if (virtual_) return virtualNow_;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Timers keep the fire times they already have, so choose the clock before scheduling.
void RunLoop::useVirtualClock(bool on) {
    std::lock_guard lock(mutex_);
    virtual_ = on;
    virtualNow_ = 0;
}

bool RunLoop::runPostedTasks() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out lets tasks run unlocked; whatever they post waits for the next
        // batch.
        batch.swap(posted_);
    }
    for (auto& task : batch) task();
    return !batch.empty();
}

// Picks the earliest timer due by `limit` and books its next firing before the callback runs. The
// shared pointer keeps a timer alive after it has left the list.
std::shared_ptr<Timer> RunLoop::nextDueTimer(double limit) {
    std::lock_guard lock(mutex_);
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const auto& t) { return !t->valid_; }),
                  timers_.end());
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if ((*it)->fireTime_ > limit) continue;
        if (best == timers_.end() || (*it)->fireTime_ < (*best)->fireTime_ ||
            ((*it)->fireTime_ == (*best)->fireTime_ && (*it)->seq_ < (*best)->seq_))
            best = it;
    }
    if (best == timers_.end()) return nullptr;
    auto timer = *best;
    timer->lastFire_ = timer->fireTime_;
    // A repeating timer with a zero interval is treated as one-shot, since it would stay due
    // forever.
    if (!timer->repeats_ || timer->interval_ <= 0) {
        timers_.erase(best);
    } else {
        timer->fireTime_ += timer->interval_;
        // On the real clock a timer that fell behind (a long task held the
        // loop) fires once for all the times it missed, then keeps its
        // schedule. The virtual clock runs every firing in order.
        if (!virtual_ && timer->fireTime_ <= limit) {
            // With interval 1, fire time 10 and limit 13.5, the next time is first 11; missed is
            // floor(2.5) + 1 = 3, which moves it to 14.
            double missed = std::floor((limit - timer->fireTime_) / timer->interval_) + 1;
            timer->fireTime_ += missed * timer->interval_;
        }
        timer->seq_ = ++timerSeq_;
    }
    return timer;
}

void RunLoop::fire(const std::shared_ptr<Timer>& timer) {
    bool oneShot = !timer->repeats_ || timer->interval_ <= 0;
    // Cleared before the call, so the callback already sees its one-shot timer as spent.
    if (oneShot) timer->valid_ = false;
    timer->fn_(*timer);
}

void RunLoop::drain() {
    for (;;) {
        bool didWork = runPostedTasks();
        double limit = now();
        // One timer per pass, so tasks posted by its callback run before the next timer.
        if (auto timer = nextDueTimer(limit)) {
            fire(timer);
            didWork = true;
        }
        if (!didWork) return;
    }
}

void RunLoop::advance(double seconds) {
    double target;
    {
        std::lock_guard lock(mutex_);
        target = virtualNow_ + std::max(0.0, seconds);
    }
    runPostedTasks();
    while (auto timer = nextDueTimer(target)) {
        {
            std::lock_guard lock(mutex_);
            // The clock stands at the firing's own time during the callback, so timers it
            // schedules count from there. Advancing by 5 with a 2-second repeating timer set at 0
            // fires at 2 and 4, then ends at 5. The max keeps an overdue timer from turning time
            // back.
            virtualNow_ = std::max(virtualNow_, timer->lastFire_);
        }
        fire(timer);
        while (runPostedTasks()) {}
    }
    {
        std::lock_guard lock(mutex_);
        virtualNow_ = target;
    }
    drain();
}

double RunLoop::nextWakeDelay() {
    std::lock_guard lock(mutex_);
    if (!posted_.empty()) return 0;
    double wait = 0.05;
    // Virtual time moves only through advance(), so no timer can shorten this wait.
    if (virtual_) return wait;
    using namespace std::chrono;
    double t = duration<double>(steady_clock::now().time_since_epoch()).count();
    for (auto& timer : timers_)
        if (timer->valid_) wait = std::min(wait, std::max(0.0, timer->fireTime_ - t));
    return wait;
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    for (;;) {
        drain();
        std::unique_lock lock(mutex_);
        if (stopped_) return;
        lock.unlock();
        double wait = nextWakeDelay();
        lock.lock();
        // Checked again because the mutex was free during nextWakeDelay(), and a task or stop()
        // may have come in without anyone waiting on wake_.
        if (wait > 0 && posted_.empty() && !stopped_)
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
        if (stopped_) return;
    }
}

// run() clears the flag when it starts, so a stop() made before that has no effect.
void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    using namespace std::chrono;
    // The deadline follows the steady clock even when timers use virtual time.
    auto deadline = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(timeoutSeconds));
    for (;;) {
        drain();
        if (done()) return true;
        if (steady_clock::now() >= deadline) return done();
        std::unique_lock lock(mutex_);
        // The short wait lets done() notice changes that never signal wake_.
        if (posted_.empty()) wake_.wait_for(lock, milliseconds(5));
    }
}

void RunLoop::reset() {
    std::lock_guard lock(mutex_);
    posted_.clear();
    // Callers may still hold these timers, so they are marked dead as well as dropped.
    for (auto& t : timers_) t->valid_ = false;
    timers_.clear();
    virtualNow_ = 0;
    stopped_ = false;
}

size_t RunLoop::pendingTimerCount() const {
    std::lock_guard lock(mutex_);
    // Invalid timers stay listed until nextDueTimer() clears them out, so they are skipped here.
    return std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->valid_; });
}

}  // namespace foundation
