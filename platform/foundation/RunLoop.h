#pragma once
// The main run loop: the one thread that touches screens, plus timers,
// delayed performs and hand-offs from background threads.
//
// The app runs on the real (steady) clock. Tests switch the loop to a
// virtual clock and move time with advance(seconds): due work then runs in
// fire-time order (ties in scheduling order), with every main-queue task a
// timer posts running before the next timer fires. On the real clock a
// repeating timer that missed several firings fires once, not in a burst.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace foundation {

using Task = std::function<void()>;

class RunLoop;

// A one-shot or repeating timer on the main loop. The loop keeps a valid
// timer alive; invalidate() stops it (from the main thread).
class Timer : public std::enable_shared_from_this<Timer> {
public:
    void invalidate() { valid_ = false; }
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double fireTime() const { return fireTime_; }

private:
    friend class RunLoop;
    Timer(double interval, bool repeats, std::function<void(Timer&)> fn)
        : interval_(interval), repeats_(repeats), fn_(std::move(fn)) {}
    double interval_;
    bool repeats_;
    bool valid_ = true;
    double fireTime_ = 0;
    double lastFire_ = 0;
    uint64_t seq_ = 0;
    std::function<void(Timer&)> fn_;
};

class RunLoop {
public:
    // The process's main loop. Its thread is the first that calls
    // bindToCurrentThread() (the app's main does so at start).
    static RunLoop& main();

    void bindToCurrentThread();
    bool isMainThread() const;

    // ---- Scheduling (async and runOnMainAndWait are safe from any thread).
    // Runs `task` on a later turn of the loop, in posting order.
    void async(Task task);
    // Runs `task` once, `seconds` from now. Invalidate the timer to cancel.
    std::shared_ptr<Timer> after(double seconds, Task task);
    // A timer firing every `interval` seconds (or once when !repeats).
    std::shared_ptr<Timer> schedule(double interval, bool repeats, std::function<void(Timer&)> fn);
    // From a background thread: runs `task` on the main loop and waits for it.
    // On the main thread: runs it at once.
    void runOnMainAndWait(const Task& task);

    // ---- Driving the loop (main thread).
    // Runs until stop(). Sleeps until the next timer or posted task.
    void run();
    void stop();
    // Runs posted tasks and due timers until nothing more is due now.
    void drain();
    // Pumps the loop until `done()` holds or `timeoutSeconds` of real time
    // pass (background work hands results back meanwhile). Virtual timers
    // do not advance. Returns done().
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 10);

    // ---- Clock.
    double now() const;              // seconds; virtual or steady
    void useVirtualClock(bool on);   // tests: time only moves by advance()
    bool usesVirtualClock() const { return virtual_; }
    // Virtual clock: runs everything due up to now() + seconds, in order.
    void advance(double seconds);

    // Tests: drops every pending task and timer, virtual clock back to 0.
    void reset();
    size_t pendingTimerCount() const;

private:
    RunLoop() = default;
    std::shared_ptr<Timer> nextDueTimer(double limit);
    void fire(const std::shared_ptr<Timer>& timer);
    bool runPostedTasks();
    double nextWakeDelay();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> posted_;
    std::vector<std::shared_ptr<Timer>> timers_;
    uint64_t timerSeq_ = 0;
    std::thread::id mainThread_{};
    bool virtual_ = false;
    double virtualNow_ = 0;
    bool stopped_ = false;
};

// Background work on a shared pool of threads.
enum class QueuePriority { Default, High };
void dispatchBackground(Task task, QueuePriority priority = QueuePriority::Default);
// Waits until every background task queued so far has finished (tests).
void waitForBackgroundIdle();
// True while a background task is queued or running, or a layer's own
// thread is inside a BackgroundWork scope.
bool backgroundBusy();

// Marks work that a layer runs on a thread of its own (outside the shared
// pool) as background work for as long as the scope lives, so whoever waits
// for the background to settle (the walk program's clock) waits for it too.
class BackgroundWork {
public:
    BackgroundWork();
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
};

// Shorthand for RunLoop::main().async(task).
inline void dispatchMain(Task task) { RunLoop::main().async(std::move(task)); }

// Runs `task` at once on the main thread, or hands it to the main loop from
// any other thread.
inline void performOnMain(Task task) {
    auto& loop = RunLoop::main();
    if (loop.isMainThread()) task();
    else loop.async(std::move(task));
}

}  // namespace foundation
