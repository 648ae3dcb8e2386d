// The shared pool behind dispatchBackground: two queues (high priority
// first), as many workers as the process may use cores, at least two.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UsableCores.h"

namespace foundation {
namespace {

// Runs posted tasks on a fixed set of threads that share two deques under one mutex. A task goes
// from post() to whichever worker wakes, which pops it, counts itself in busy_, runs it unlocked
// and then signals idle_. The pool is idle only when both deques are empty and no worker is inside
// a task.
class ThreadPool {
public:
    ThreadPool() {
        unsigned n = std::max(2u, usableCoreCount());
        // Threads start in the constructor body because workers_ is declared before busy_ and
        // quitting_; by now those are initialised too.
        for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
    }
    ~ThreadPool() {
        {
            std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        cv_.notify_all();
        // A worker returns only when it finds both deques empty, so tasks still queued at
        // destruction run before the joins finish.
        for (auto& w : workers_) w.join();
    }
    void post(Task task, QueuePriority priority) {
        {
            std::lock_guard lock(mutex_);
            (priority == QueuePriority::High ? high_ : normal_).push_back(std::move(task));
        }
        cv_.notify_one();
    }
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return idleLocked(); });
    }

    bool busy() {
        std::lock_guard lock(mutex_);
        return !idleLocked();
    }

private:
    // Call with mutex_ held: the three parts must be read together, or a task moving from deque to
    // worker could be missed.
    bool idleLocked() const { return high_.empty() && normal_.empty() && busy_ == 0; }

    void work() {
        for (;;) {
            Task task;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return quitting_ || !high_.empty() || !normal_.empty(); });
                if (high_.empty() && normal_.empty()) return;  // quitting
                // Priority is decided at each pop: a High task overtakes waiting Default ones but
                // never interrupts a running one, and Default tasks wait while High ones remain.
                auto& q = high_.empty() ? normal_ : high_;
                task = std::move(q.front());
                q.pop_front();
                ++busy_;
            }
            task();
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_, idle_;
    std::deque<Task> high_, normal_;
    std::vector<std::thread> workers_;
    unsigned busy_ = 0;
    bool quitting_ = false;
};

ThreadPool& pool() {
    // Built on first use, so no threads exist until something posts or asks about the pool.
    static ThreadPool instance;
    return instance;
}

// Counts live BackgroundWork scopes. backgroundBusy() includes them, while waitForBackgroundIdle()
// waits for the pool alone.
std::atomic<int> ownThreadsWorking{0};

}  // namespace

BackgroundWork::BackgroundWork() { ++ownThreadsWorking; }
BackgroundWork::~BackgroundWork() { --ownThreadsWorking; }

void dispatchBackground(Task task, QueuePriority priority) { pool().post(std::move(task), priority); }
void waitForBackgroundIdle() { pool().waitIdle(); }
bool backgroundBusy() { return ownThreadsWorking > 0 || pool().busy(); }

}  // namespace foundation
