/*
 * Tasks pass from async() through a locked deque to the loop in work(), which runs each with the
 * lock released, so others can post meanwhile. wake_ tells the worker of a new task or of
 * quitting, and idle_ tells waitIdle() that a task ended. Quitting takes effect only once the
 * deque is empty.
 */
#include "platform/foundation/SerialQueue.h"

#include <memory>

namespace foundation {

// thread_ is declared last, so the mutex, conditions and deque exist before work() uses them.
SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), thread_([this] { work(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SerialQueue::async(Task task) {
    {
        std::lock_guard lock(mutex_);
        // Queued or running, the task is background work.
        tasks_.push_back([work = std::make_shared<BackgroundWork>(), task = std::move(task)] { task(); });
    }
    wake_.notify_one();
}

void SerialQueue::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

bool SerialQueue::isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

void SerialQueue::work() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // quitting, and everything ran
            task = std::move(tasks_.front());
            tasks_.pop_front();
            // Set under the same lock as the pop, so waitIdle() cannot see an empty deque and miss
            // the task about to run.
            busy_ = true;
        }
        task();
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace foundation
